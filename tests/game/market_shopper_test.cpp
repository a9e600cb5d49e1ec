// The shopper: one figure of fourteen parts per look, its walk-in, its walk
// to the counter, its random faces and their glances.
//
// Every test runs on a wide 1280 x 768 screen, so the horizontal design
// scale (1.25), the vertical one (1) and U (1.125) all differ and a part
// that uses the wrong one shows it.
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "game/app/Globals.h"
#include "tests/game/market_harness.h"

#include <string>
#include <vector>

namespace chores::test {
namespace {

using S = MarketScene;

constexpr float kW = 1280.f;
constexpr float kSx = 1.25f;   // W / 1024
constexpr float kSy = 1.f;     // H / 768
constexpr float kU = 1.125f;   // (W / 1024 + H / 768) / 2
constexpr float kWalk = 625.f; // 500 design units across

eng::Vec2 design(float x, float y) {
    return {x * kSx, y * kSy};
}

// The parts in the order the looks list them (and the figure is built).
constexpr S::ShopperPart kBuildOrder[] = {
    S::kBody,        S::kEarLeft,      S::kEarRight,     S::kFace,         S::kNose,
    S::kLips,        S::kEyeAnimLeft,  S::kEyeAnimRight, S::kEyeWhiteLeft, S::kEyeWhiteRight,
    S::kEyeballLeft, S::kEyeballRight, S::kEyebrow,      S::kHair};

// Art set and eye-frame stem of each look, by char_flag - 1: flag 1 wears
// the "char3" art and flag 3 the "char1" art.
struct LookArt {
    const char* set;
    const char* eyeStem; // + "L_" or "R_" + k + ".png"
    int bodyWidth, bodyHeight;
};
constexpr LookArt kLookArt[] = {
    {"char3", "char3_eyeani_", 100, 180},
    {"char2", "char2_eyeani_", 96, 170},
    {"char1", "char1_eye_ani_", 104, 176},
    {"char4", "char4_eyeani_", 90, 190},
};

class MarketShopperTest : public MarketHarness {
  protected:
    // A fresh engine on the wide screen with the market of `look`.
    void startLook(int look) {
        makeEngine(); // a new process: char_flag starts at 0 again
        char_flag = look;
        engine->setFrameSize(kW, 768);
        engine->setDesignResolution(kW, 768, eng::ResolutionPolicy::ExactFit);
        for (const LookArt& a : kLookArt) art(std::string(a.set) + "_body.png", a.bodyWidth, a.bodyHeight);
        market = start<MarketScene>();
        ASSERT_NE(market, nullptr);
    }
    eng::Sprite* part(S::ShopperPart p) const { return market->shopperParts[p]; }
    std::vector<eng::Vec2> positions() const {
        std::vector<eng::Vec2> out;
        for (eng::Sprite* s : market->shopperParts) out.push_back(s ? s->position() : eng::Vec2{});
        return out;
    }
    // Faces only when the test asks for them.
    void stopRandomFaces() { market->unschedule(&MarketScene::onRandomExpression); }
    enum class Face { Happy, Sad, Normal };
    void show(Face f) {
        switch (f) {
        case Face::Happy:
            return market->HappyExpression();
        case Face::Sad:
            return market->SadExpression();
        case Face::Normal:
            return market->NormalExpression();
        }
    }
};

TEST_F(MarketShopperTest, EachLookBuildsItsFigure) {
    struct Row {
        int look;
        S::ShopperPart part;
        const char* image;
        float x, y; // design; y raw when rawY
        int z;      // -1: never added
        bool rawY = false;
    };
    const Row rows[] = {
        {1, S::kBody, "char3_body.png", -223, 308, 20},
        {1, S::kEarLeft, "char3_ear_L.png", -282, 459, 20},
        {1, S::kEyeAnimLeft, "char3_eyeani_L_0.png", -251, 479, 21},
        {1, S::kEyeballRight, "char3_eyeball_R.png", -196, 477, 20},
        {1, S::kEyebrow, "char3_eyebrow_happy.png", -225, 503, 22},
        {1, S::kHair, "char3_hair.png", -222, 507, 22},
        {2, S::kBody, "char2_body.png", -220, 288, 20},
        {2, S::kLips, "char2_lips_happy.png", -216, 422, 20},
        {2, S::kEyeWhiteLeft, "char2_white_part_L.png", -248, 463, 20},
        {2, S::kEyeWhiteRight, "char2_white_part_R.png", -189, 462, 20},
        {2, S::kEyebrow, "char2_eyebrow_happy.png", -216, 483, 22},
        {2, S::kHair, "char2_hair.png", -220, 472, 22},
        {3, S::kBody, "char1_body.png", -224, 287, 20},
        {3, S::kEarLeft, "char3_ear_L.png", -292, 437, -1},
        {3, S::kEarRight, "char3_ear_R.png", -166, 439, -1},
        {3, S::kEyeAnimLeft, "char1_eyeani_L_1.png", -260, 457, 21},
        {3, S::kEyeWhiteRight, "char1_white_part_L.png", -201, 456, 20},
        {3, S::kEyebrow, "char1_eyebrow_happy.png", -228, 481, 21},
        {3, S::kHair, "char1_hair.png", -232, 474, 20},
        {4, S::kBody, "char4_body.png", -232, 270, 20},
        {4, S::kEarRight, "char4_ear_R.png", -169, 421, 20},
        {4, S::kEyeballLeft, "char4_eyeball_L.png", -204, 436, 20}, // crosswise
        {4, S::kEyeballRight, "char4_eyeball_R.png", -262, 436, 20},
        {4, S::kEyebrow, "char4_eyebrow_happy.png", -234, 229500, 21, true},
        {4, S::kHair, "char4_hair.png", -238, 480, 20},
    };
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        startLook(look);
        // Before the first frame: every part at its start, built in the
        // table's order, scale U but for the wide eye whites of look 2;
        // look 3 mirrors one eye white and never adds its ears.
        std::uint64_t lastArrival = 0;
        std::size_t onFloor = 0;
        for (S::ShopperPart p : kBuildOrder) {
            SCOPED_TRACE(p);
            eng::Sprite* s = part(p);
            ASSERT_NE(s, nullptr);
            const bool earless = look == 3 && (p == S::kEarLeft || p == S::kEarRight);
            const bool wideWhite = look == 2 && (p == S::kEyeWhiteLeft || p == S::kEyeWhiteRight);
            EXPECT_EQ(s->parent(), earless ? nullptr : market->worldLayer);
            EXPECT_FLOAT_EQ(s->scaleX(), wideWhite ? kSx : kU);
            EXPECT_FLOAT_EQ(s->scaleY(), wideWhite ? kSy : kU);
            EXPECT_EQ(s->isFlipX(), look == 3 && p == S::kEyeWhiteRight);
            if (earless) continue;
            EXPECT_GT(s->arrivalOrder(), lastArrival);
            lastArrival = s->arrivalOrder();
            ++onFloor;
        }
        EXPECT_EQ(onFloor, look == 3 ? 12u : 14u);
        for (const Row& r : rows) {
            if (r.look != look) continue;
            SCOPED_TRACE(r.image);
            eng::Sprite* s = part(r.part);
            EXPECT_EQ(s->imageName(), r.image);
            const eng::Vec2 at = r.rawY ? eng::Vec2{r.x * kSx, r.y} : design(r.x, r.y);
            EXPECT_EQ(s->position(), at);
            if (r.z >= 0) {
                EXPECT_EQ(s->zOrder(), r.z);
            }
        }
    }
}

TEST_F(MarketShopperTest, OtherFlagsBuildNoFigureButKeepTheTimers) {
    for (int flag : {0, 5, -1}) {
        SCOPED_TRACE(flag);
        startLook(flag);
        for (eng::Sprite* s : market->shopperParts) EXPECT_EQ(s, nullptr);
        for (const auto& held : market->heldParts) EXPECT_FALSE(held);
        auto figureShown = [this] {
            for (eng::Sprite* s : all<eng::Sprite>())
                if (s->imageName().rfind("char", 0) == 0) return true;
            return false;
        };
        EXPECT_FALSE(figureShown());
        // Faces are still drawn on time, show nothing and call the normal one.
        runTo(329);
        EXPECT_EQ(market->lastExpression, 0);
        runTo(330);
        EXPECT_NE(market->lastExpression, 0);
        EXPECT_TRUE(market->isScheduled(&MarketScene::NormalExpression));
        market->charMoveSecond();
        EXPECT_FALSE(market->isScheduled(&MarketScene::onRandomExpression));
        runFrames(180);
        EXPECT_TRUE(market->isScheduled(&MarketScene::onRandomExpression));
        EXPECT_FALSE(figureShown());
    }
}

TEST_F(MarketShopperTest, WalkInEndsBesideTheTrolleyAfterFiveSeconds) {
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        startLook(look);
        stopRandomFaces();
        const std::vector<eng::Vec2> start = positions();
        runTo(299);
        EXPECT_LT(part(S::kBody)->x(), start[S::kBody].x + kWalk);
        EXPECT_GT(part(S::kBody)->x(), start[S::kBody].x + kWalk - 5.f);
        runTo(300);
        for (S::ShopperPart p : kBuildOrder) {
            if (!part(p)->parent()) continue; // look 3's ears never enter the scene
            SCOPED_TRACE(p);
            EXPECT_FLOAT_EQ(part(p)->x(), start[p].x + kWalk);
            EXPECT_FLOAT_EQ(part(p)->y(), start[p].y);
        }
    }
}

TEST_F(MarketShopperTest, ClosingTheListSendsTheFigureToTheCounter) {
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        startLook(look);
        const std::vector<eng::Vec2> start = positions();
        openBook();
        const std::uint64_t closed = closeBook();
        // Two seconds out of view to the left, back where it started ...
        runTo(closed + 60);
        EXPECT_LT(part(S::kBody)->x(), start[S::kBody].x + kWalk);
        runTo(closed + 120);
        EXPECT_FLOAT_EQ(part(S::kBody)->x(), start[S::kBody].x);
        // ... and three seconds after the close, just right of the counter.
        runTo(closed + 179);
        EXPECT_FLOAT_EQ(part(S::kBody)->x(), start[S::kBody].x);
        runTo(closed + 180);
        for (S::ShopperPart p : kBuildOrder) {
            SCOPED_TRACE(p);
            if (look == 4 && p == S::kEyebrow) {
                EXPECT_EQ(part(p)->position(), (eng::Vec2{-234 * kSx, -2111400}));
                continue;
            }
            EXPECT_FLOAT_EQ(part(p)->x(), start[p].x + 5100 * kSx);
            EXPECT_FLOAT_EQ(part(p)->y(), start[p].y);
        }
    }
    // The example every look follows: look 1's body stands at (4877, 308).
    startLook(1);
    market->charSetOnCounter();
    EXPECT_EQ(part(S::kBody)->position(), design(4877, 308));
}

TEST_F(MarketShopperTest, BodyAtTheCounterIsTheCheckoutsTapTarget) {
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        startLook(look);
        const LookArt& a = kLookArt[look - 1];
        const eng::Vec2 start = part(S::kBody)->position();
        runTo(kGameStartFrame + 1);
        market->charMoveSecond();
        runFrames(180);
        // In the world layer's space, where the checkout tests a touch.
        const eng::Rect box = part(S::kBody)->boundingBox();
        EXPECT_FLOAT_EQ(box.size.width, a.bodyWidth * kU);
        EXPECT_FLOAT_EQ(box.size.height, a.bodyHeight * kU);
        EXPECT_FLOAT_EQ(box.origin.x + box.size.width / 2, start.x + 5100 * kSx);
        EXPECT_FLOAT_EQ(box.origin.y + box.size.height / 2, start.y);
        // With the floor scrolled to the counter end the whole body is on
        // screen, and its middle on screen maps back into that box.
        market->trolleyBack->setPosition(design(4507, 183));
        runFrames(1);
        const eng::Rect seen = part(S::kBody)->worldBoundingBox();
        EXPECT_GE(seen.origin.x, 0.f);
        EXPECT_LE(seen.origin.x + seen.size.width, kW);
        EXPECT_GE(seen.origin.y, 0.f);
        EXPECT_LE(seen.origin.y + seen.size.height, 768.f);
        const eng::Vec2 middle{seen.origin.x + seen.size.width / 2, seen.origin.y + seen.size.height / 2};
        EXPECT_TRUE(box.containsPoint(market->worldLayer->convertToNodeSpace(middle)));
    }
}

TEST_F(MarketShopperTest, FacesShowTheirLookImages) {
    struct Step {
        Face face;
        const char* kind;
    };
    const Step steps[] = {{Face::Sad, "sad"}, {Face::Normal, "normal"}, {Face::Happy, "happy"}};
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE(look);
        startLook(look);
        stopRandomFaces();
        runTo(300);
        const LookArt& a = kLookArt[look - 1];
        for (const Step& st : steps) {
            SCOPED_TRACE(st.kind);
            show(st.face);
            market->unschedule(&MarketScene::NormalExpression);
            runFrames(1);
            const std::string set = a.set;
            EXPECT_EQ(part(S::kLips)->imageName(), set + "_lips_" + st.kind + ".png");
            EXPECT_EQ(part(S::kEyebrow)->imageName(), set + "_eyebrow_" + st.kind + ".png");
            // A blink: frames 0 to 4, 0.1 s each.
            const std::string left = std::string(a.eyeStem) + "L_";
            const std::string right = std::string(a.eyeStem) + "R_";
            EXPECT_EQ(part(S::kEyeAnimLeft)->imageName(), left + "0.png");
            EXPECT_EQ(part(S::kEyeAnimRight)->imageName(), right + "0.png");
            runFrames(14);
            EXPECT_EQ(part(S::kEyeAnimLeft)->imageName(), left + "2.png");
            runFrames(15);
            EXPECT_EQ(part(S::kEyeAnimLeft)->imageName(), left + "4.png");
            EXPECT_EQ(part(S::kEyeAnimRight)->imageName(), right + "4.png");
            // Every face puts the eye whites at U and the eyeballs on the
            // two design scales.
            for (S::ShopperPart p : {S::kEyeWhiteLeft, S::kEyeWhiteRight}) {
                EXPECT_FLOAT_EQ(part(p)->scaleX(), kU);
                EXPECT_FLOAT_EQ(part(p)->scaleY(), kU);
            }
            for (S::ShopperPart p : {S::kEyeballLeft, S::kEyeballRight}) {
                EXPECT_FLOAT_EQ(part(p)->scaleX(), kSx);
                EXPECT_FLOAT_EQ(part(p)->scaleY(), kSy);
            }
        }
    }
}

TEST_F(MarketShopperTest, FacesLeaveThePartsWhereTheyStand) {
    for (int look : {1, 4}) {
        SCOPED_TRACE(look);
        startLook(look);
        stopRandomFaces();
        runTo(300);
        const std::vector<eng::Vec2> before = positions();
        market->lastExpression = 1;
        market->HappyExpression();
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(market->partHome[i], before[i]);
        runFrames(4);
        // Mid-hop the lips are above their place.
        EXPECT_GT(part(S::kLips)->y(), before[S::kLips].y);
        runFrames(56); // past the hops; the normal face comes in this frame
        runFrames(20); // and has finished
        for (S::ShopperPart p : kBuildOrder) {
            SCOPED_TRACE(p);
            EXPECT_EQ(part(p)->position(), before[p]);
        }
        // Look 4's eyebrow hops back to its place far above the screen.
        if (look == 4) {
            EXPECT_FLOAT_EQ(part(S::kEyebrow)->y(), 229500.f);
        }
    }
}

TEST_F(MarketShopperTest, GlancesAndTheWayBack) {
    startLook(1);
    stopRandomFaces();
    runTo(300);
    struct Case {
        const char* name;
        int lastExpression; // as the random face left it
        Face face;
        float glance; // design units right
    };
    const Case cases[] = {
        {"happy looks left", 1, Face::Happy, -3},
        {"normal after happy looks back right", 1, Face::Normal, 3},
        {"sad looks right", 2, Face::Sad, 3},
        {"normal after sad looks back left", 2, Face::Normal, -3},
        {"normal before any face looks left", 0, Face::Normal, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        market->lastExpression = c.lastExpression;
        const eng::Vec2 left = part(S::kEyeballLeft)->position();
        const eng::Vec2 right = part(S::kEyeballRight)->position();
        show(c.face);
        market->unschedule(&MarketScene::NormalExpression);
        runFrames(11);
        EXPECT_NE(part(S::kEyeballLeft)->x(), left.x + c.glance * kSx); // still on its way (0.2 s)
        runFrames(1);
        EXPECT_EQ(part(S::kEyeballLeft)->position(), (eng::Vec2{left.x + c.glance * kSx, left.y}));
        EXPECT_EQ(part(S::kEyeballRight)->position(), (eng::Vec2{right.x + c.glance * kSx, right.y}));
        runFrames(30);
    }
}

TEST_F(MarketShopperTest, RandomFacesComeBackToNormalAfterASecond) {
    startLook(1);
    stopRandomFaces();
    runTo(300);
    const eng::Vec2 homeLeft = part(S::kEyeballLeft)->position();
    const eng::Vec2 homeRight = part(S::kEyeballRight)->position();
    eng::Random predicted = engine->random();
    bool sawHappy = false, sawSad = false;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const int kind = static_cast<int>(predicted.next() & 1u) + 1;
        const bool happy = kind == 1;
        (happy ? sawHappy : sawSad) = true;
        market->onRandomExpression();
        EXPECT_EQ(market->lastExpression, kind);
        runFrames(12);
        EXPECT_EQ(part(S::kLips)->imageName(), happy ? "char3_lips_happy.png" : "char3_lips_sad.png");
        EXPECT_FLOAT_EQ(part(S::kEyeballLeft)->x(), homeLeft.x + (happy ? -3.f : 3.f) * kSx);
        // The normal face is due exactly one second after.
        runFrames(47);
        EXPECT_TRUE(market->isScheduled(&MarketScene::NormalExpression));
        runFrames(1);
        EXPECT_FALSE(market->isScheduled(&MarketScene::NormalExpression));
        runFrames(13);
        EXPECT_EQ(part(S::kLips)->imageName(), "char3_lips_normal.png");
        // Back where the pupils were before the face.
        EXPECT_EQ(part(S::kEyeballLeft)->position(), homeLeft);
        EXPECT_EQ(part(S::kEyeballRight)->position(), homeRight);
    }
    EXPECT_TRUE(sawHappy);
    EXPECT_TRUE(sawSad);
}

TEST_F(MarketShopperTest, RandomFacesEveryFiveAndAHalfSecondsThenEveryThreeAtTheCounter) {
    for (int look : {1, 0}) {
        SCOPED_TRACE(look);
        startLook(look);
        // A random face schedules its normal face: that is when one fired.
        std::vector<std::uint64_t> faces;
        bool pending = false;
        auto runWatching = [&](std::uint64_t to) {
            while (frameCount() < to) {
                runFrames(1);
                const bool now = market->isScheduled(&MarketScene::NormalExpression);
                if (now && !pending) faces.push_back(frameCount());
                pending = now;
            }
        };
        runWatching(700);
        const std::uint64_t left = frameCount();
        market->charMoveSecond();
        runWatching(left + 1200);
        const std::vector<std::uint64_t> expected = {330,        660,        left + 360, left + 540,
                                                     left + 720, left + 900, left + 1080};
        ASSERT_EQ(faces.size(), expected.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(static_cast<double>(faces[i]), static_cast<double>(expected[i]), 1.0);
        }
    }
}

TEST_F(MarketShopperTest, EarlessLookHoldsItsEarsForTheLevelsLife) {
    startLook(3);
    eng::RefPtr<eng::Node> ear = part(S::kEarLeft);
    ASSERT_TRUE(ear);
    EXPECT_EQ(market->heldParts[0].get(), ear.get());
    EXPECT_EQ(market->heldParts[1].get(), part(S::kEarRight));
    // They take part in the walks and faces although never seen.
    EXPECT_GT(ear->numberOfRunningActions(), 0u);
    runTo(400);
    market->charMoveSecond();
    runFrames(180);
    EXPECT_EQ(ear->parent(), nullptr);
    EXPECT_EQ(ear->position(), design(-292 + 5100, 437));
    market->lastExpression = 1;
    market->HappyExpression();
    EXPECT_EQ(market->partHome[S::kEarLeft], design(-292 + 5100, 437));
    runFrames(10);

    // When the level goes, so do the ears and everything that held them:
    // this test's reference is the last one.
    engine->replaceScene(eng::Scene::create());
    runFrames(2);
    EXPECT_EQ(ear->numberOfRunningActions(), 0u);
    EXPECT_EQ(ear->refCount(), 1u);
}

} // namespace
} // namespace chores::test

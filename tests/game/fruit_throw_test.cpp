// The fruit-cutting level's stage, throws and countdown: what is built and
// where it waits, which fruit each second throws and where, the bomb on the
// latest fruit's path, one flight frame by frame, and the countdown to the
// level-complete panel.
#include "engine/nodes/Label.h"
#include "tests/game/fruit_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class FruitStageTest : public FruitHarness {};

TEST_F(FruitStageTest, WaitsOffScreenWithTheCountdownOverIt) {
    const char* whole[] = {"Orance_Full.png",  "painepal_Full.png", "orange3_Full.png",
                           "orange4_Full.png", "orange5_Full.png",  "orange6_Full.png"};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        eng::Sprite* f = level->fruit(k);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->parent(), level);
        EXPECT_EQ(f->imageName(), whole[k - 1]);
        expectAt(f, 20000, 2000);
        expectScale(f, {kU, kU});
        EXPECT_EQ(f->zOrder(), 0);
        EXPECT_EQ(level->state().cuttable[static_cast<std::size_t>(k)], 1);
    }
    EXPECT_EQ(level->fruit(0), nullptr);
    EXPECT_EQ(level->fruit(7), nullptr);
    EXPECT_EQ(level->state().bomb->imageName(), "Bomb.png");
    expectAt(level->state().bomb, 20000, 20000);
    expectScale(level->state().bomb, {kU, kU});
    EXPECT_EQ(level->state().bombBlast->imageName(), "bomb_anim_1.png");
    expectAt(level->state().bombBlast, 3000, 3000);
    expectScale(level->state().bombBlast, {kU, kU});
    expectAt(level->state().backGround, 512, 384);
    expectScale(level->state().backGround, {kSx, kSy});
    EXPECT_EQ(level->state().bombLive, 1);
    EXPECT_EQ(level->state().throwCount, 0);
    EXPECT_EQ(level->state().timeLeft, 100);

    struct LabelRow {
        eng::Label* label;
        const char* text;
        eng::Vec2 at;
    };
    for (const LabelRow& r : {LabelRow{level->state().timeLabel, "Time:", {59, 600}},
                              LabelRow{level->state().timeValueLabel, "100", {125, 600}}}) {
        SCOPED_TRACE(r.text);
        ASSERT_NE(r.label, nullptr);
        EXPECT_EQ(r.label->string(), r.text);
        EXPECT_EQ(r.label->fontName(), "Cheeseburger");
        EXPECT_FLOAT_EQ(r.label->fontSize(), 30.f);
        EXPECT_EQ(r.label->color(), (eng::Color3B{255, 255, 255}));
        EXPECT_EQ(r.label->zOrder(), 200);
        expectAt(r.label, r.at.x, r.at.y);
        expectScale(r.label, {kU, kU});
        // Over the panel's parts in arrival, under the panel in z-order.
        EXPECT_GT(r.label->arrivalOrder(), level->chromeState().pauseMenu->arrivalOrder());
    }
    // Whatever played before stops as the level is built, before the sound
    // state turns the effects up.
    const std::vector<SoundEvent> stops = soundsOf(Kind::EffectsStopAll);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(sounds.front().event.kind, Kind::EffectsStopAll);
    EXPECT_EQ(soundsOf(Kind::EffectsVolume).size(), 1u);
}

// --- throws ----------------------------------------------------------------------

struct ThrowRow {
    int second; // the throw's second: frame 60 x second
    int fruit;  // the fruit thrown
    const char* whole;
    // A throw after the first six follows a flight in which the test cuts
    // the fruit; this is its image then. Null for a first throw.
    const char* cutBefore;
};
const ThrowRow kThrows[] = {
    {1, 1, "Orance_Full.png", nullptr},           {2, 2, "painepal_Full.png", nullptr},
    {5, 5, "orange5_Full.png", nullptr},          {6, 6, "orange6_Full.png", nullptr},
    {7, 1, "Orance_Full.png", "Orance_Cut.png"},  {12, 6, "orange6_Full.png", "orange5_Cut.png"},
    {13, 1, "Orance_Full.png", "Orance_Cut.png"},
};

class FruitThrowTest : public FruitHarness, public ::testing::WithParamInterface<ThrowRow> {};

// Each second's throw takes the next fruit and a new x; the fruit starts
// below the bottom edge, whole and cuttable again, with the throw sound.
// A rethrown fruit is cut in its last flight first, 40 frames after that
// throw, when nothing else is in the air.
TEST_P(FruitThrowTest, TheSecondsThrowTakesItsFruitAtItsX) {
    const ThrowRow r = GetParam();
    const std::vector<int> xs = throwXs(r.second);
    const std::uint64_t at = kSecond * static_cast<std::uint64_t>(r.second);
    const auto k = static_cast<std::size_t>(r.fruit);
    eng::Sprite* f = level->fruit(r.fruit);
    if (r.cutBefore) {
        runTo(at - 6 * kSecond + 40);
        lift(swipeOnto(f).at);
        ASSERT_EQ(level->state().fruitsCut, 1);
    }
    runTo(at - 1);
    EXPECT_EQ(level->state().cuttable[k], r.cutBefore ? 0 : 1);
    EXPECT_EQ(f->imageName(), r.cutBefore ? r.cutBefore : r.whole);
    EXPECT_EQ(f->numberOfRunningActions(), 0u);
    runTo(at);
    const int x = xs.back();
    EXPECT_EQ(level->state().throwX, x);
    EXPECT_GE(x, 200);
    EXPECT_LE(x, 967);
    EXPECT_EQ(level->state().throwCount, r.fruit == 6 ? 0 : r.fruit);
    expectAt(f, static_cast<float>(x), -100);
    EXPECT_EQ(level->state().cuttable[k], 1);
    EXPECT_EQ(f->imageName(), r.whole);
    EXPECT_EQ(f->numberOfRunningActions(), 1u);
    EXPECT_EQ(playFrames("Fruitthrow.m4a").size(), static_cast<std::size_t>(r.second));
    EXPECT_EQ(playFrames("Fruitthrow.m4a").back(), at);
}

INSTANTIATE_TEST_SUITE_P(Second, FruitThrowTest, ::testing::ValuesIn(kThrows),
                         [](const ::testing::TestParamInfo<ThrowRow>& i) {
                             return "At" + std::to_string(i.param.second) + "sFruit" +
                                    std::to_string(i.param.fruit);
                         });

// A throw puts its fruit back at y -100 with its flight starting: fruit 1's
// are at 1, 7 and 13 s, six seconds apart.
TEST_F(FruitStageTest, FruitOneIsThrownAtOneSevenAndThirteenSeconds) {
    const float start = designPoint(0, -100).y;
    std::vector<std::uint64_t> thrown;
    for (std::uint64_t f = 1; f <= 14 * kSecond; ++f) {
        const eng::Vec2 before = level->state().fruit1->position();
        runTo(f);
        if (level->state().fruit1->y() == start && level->state().fruit1->position() != before)
            thrown.push_back(f);
    }
    EXPECT_EQ(thrown, (std::vector<std::uint64_t>{60, 420, 780}));
}

// The bomb rises every 5 s on the path of the fruit thrown in the same
// frame, which goes first; it is live and shown each time. (Only a swipe
// hides it or spends it, and that ends the level: no later bomb rises.)
TEST_F(FruitStageTest, TheBombFollowsTheFruitOfItsFrameEveryFiveSeconds) {
    const std::vector<int> xs = throwXs(15);
    for (int n : {5, 10, 15}) {
        SCOPED_TRACE(n);
        const std::uint64_t at = kSecond * static_cast<std::uint64_t>(n);
        runTo(at - 1);
        EXPECT_EQ(level->state().bomb->numberOfRunningActions(), 0u);
        runTo(at);
        const int x = xs[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(level->state().throwX, x);
        expectAt(level->state().bomb, static_cast<float>(x), -100);
        EXPECT_TRUE(level->state().bomb->isVisible());
        EXPECT_EQ(level->state().bombLive, 1);
        EXPECT_EQ(level->state().bomb->numberOfRunningActions(), 1u);
        // The fruit of that throw shares the path, frame by frame.
        eng::Sprite* f = level->fruit((n - 1) % 6 + 1);
        for (int step = 0; step < 100; step += 9) {
            runFrames(9);
            EXPECT_EQ(level->state().bomb->position(), f->position());
        }
    }
}

// One flight: the jump of 1.5 s (90 frames) to 50 below its start, 800 x
// H/768 high at its middle, then the squash to 0.8 of the height and back in
// 0.1 s each, and the full turn over 2 s.
TEST_F(FruitStageTest, OneFlightFrameByFrame) {
    runTo(kSecond);
    eng::Sprite* f = level->state().fruit1;
    const float x = static_cast<float>(level->state().throwX);
    runTo(kSecond + 45);
    // Half way: the lerp from -100 to -150 at 0.5, plus the full height.
    EXPECT_NEAR(f->y(), -125.f * kSy + 800.f * kSy, 0.05f);
    EXPECT_FLOAT_EQ(f->x(), x * kSx);
    EXPECT_NEAR(f->rotation(), 135.f, 0.01f);
    runTo(kSecond + 89);
    EXPECT_GT(f->y(), -150.f * kSy);
    runTo(kSecond + 90);
    expectAt(f, x, -150);
    expectScale(f, {kU, kU});
    runTo(kSecond + 96);
    expectScale(f, {kSx, 0.8f * kSy});
    runTo(kSecond + 102);
    expectScale(f, {kSx, kSy});
    runTo(kSecond + 119);
    EXPECT_EQ(f->numberOfRunningActions(), 1u);
    runTo(kSecond + 120);
    EXPECT_EQ(f->numberOfRunningActions(), 0u);
    EXPECT_NEAR(f->rotation(), 360.f, 0.01f);
}

// The ease-out squash is further along than a plain one at the same time,
// the ease-in stretch behind: both rate 2.
TEST_F(FruitStageTest, TheSquashEasesOutAndTheStretchEasesIn) {
    runTo(kSecond + 90);
    eng::Sprite* f = level->state().fruit1;
    runTo(kSecond + 93); // half of the squash
    const float squashed = (kU - f->scaleY()) / (kU - 0.8f * kSy);
    EXPECT_NEAR(squashed, std::sqrt(0.5f), 1e-4f);
    runTo(kSecond + 99); // half of the stretch
    const float stretched = (f->scaleY() - 0.8f * kSy) / (kSy - 0.8f * kSy);
    EXPECT_NEAR(stretched, 0.25f, 1e-4f);
}

// --- the countdown -----------------------------------------------------------------

struct TickRow {
    std::uint64_t frame;
    const char* shows;
    bool red;
};
const TickRow kTicks[] = {
    {59, "100", false}, {60, "99", false}, {5399, "11", false},
    {5400, "10", true}, {5999, "1", true}, {6000, "0", true},
};

TEST_F(FruitStageTest, CountsDownOnceASecondRedFromTen) {
    for (const TickRow& t : kTicks) {
        SCOPED_TRACE(t.frame);
        runTo(t.frame);
        EXPECT_EQ(level->state().timeValueLabel->string(), t.shows);
        EXPECT_EQ(level->state().timeValueLabel->color(),
                  t.red ? (eng::Color3B{255, 0, 0}) : (eng::Color3B{255, 255, 255}));
    }
}

// At 0 every schedule of the layer stops (the throw and the bomb of that
// second still went first); the panel comes 1 s later, once.
TEST_F(FruitStageTest, AtZeroEverythingStopsAndTheLevelCompletesASecondLater) {
    runTo(6000);
    EXPECT_EQ(level->state().timeLeft, 0);
    EXPECT_EQ(playFrames("Fruitthrow.m4a").size(), 100u);
    EXPECT_EQ(playFrames("Fruitthrow.m4a").back(), 6000u);
    EXPECT_EQ(level->state().bomb->numberOfRunningActions(), 1u); // the 20th bomb, thrown at 100 s
    EXPECT_FALSE(level->isScheduled(&FruitCutting::StartJump));
    EXPECT_FALSE(level->isScheduled(&FruitCutting::BombJump));
    EXPECT_FALSE(level->isScheduled(&FruitCutting::updatetime));
    runTo(6059);
    EXPECT_EQ(level->chromeState().completeBackground, nullptr);
    runTo(6060);
    ASSERT_NE(level->chromeState().completeBackground, nullptr);
    EXPECT_EQ(playFrames("firecraker.mp3"), std::vector<std::uint64_t>{6060});
    runSeconds(5);
    EXPECT_EQ(playFrames("Fruitthrow.m4a").size(), 100u);
    EXPECT_EQ(level->state().timeValueLabel->string(), "0");
    EXPECT_EQ(spritesShowing("labelcomp_bg.png"), 1u);
    // No fruit cut: one star.
    EXPECT_TRUE(level->chromeState().star1->isVisible());
    EXPECT_FALSE(level->chromeState().star2->isVisible());
}

} // namespace
} // namespace chores::test

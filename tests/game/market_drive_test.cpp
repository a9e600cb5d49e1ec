// The joystick and the trolley's drive: the direction zones, the cart sound,
// both ends of the shop floor, the load that travels along, the position
// prompts and the far-end trigger.
#include "engine/nodes/Layer.h"
#include "tests/game/market_harness.h"

#include <cmath>
#include <string>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class MarketDriveTest : public MarketHarness {
  protected:
    void SetUp() override {
        MarketHarness::SetUp();
        startShopping();
    }
    // One frame of the drive per call, recording where the trolley and the
    // basket ended up.
    struct Frame {
        std::uint64_t frame;
        float trolley, basket;
    };
    Frame step() {
        runFrames(1);
        return {frameCount(), trolleyX(), market->state().basketMarker->x()};
    }
    // Holds the stick right until the drive stops itself or `limit` frames pass.
    std::vector<Frame> driveRightToTheEnd(int limit = 1000) {
        std::vector<Frame> frames{{frameCount(), trolleyX(), market->state().basketMarker->x()}};
        for (int i = 0; i < limit && market->isScheduled(&MarketScene::flying); ++i) frames.push_back(step());
        return frames;
    }
    // The whole list picked into the basket, then driven right to the far
    // end, where the check opens the book.
    void driveAFullBasketToTheEnd() {
        addShelfArt();
        restartWithSeed(1);
        startShopping();
        fillBasket();
        holdStick();
        moveStick(50, 0);
        driveRightToTheEnd();
    }
    // One vegetable picked from its shelf and dropped into the basket, as a
    // child does: the load that rides along with the trolley.
    eng::Sprite* loadOneVegetable() {
        addShelfArt();
        restartWithSeed(1);
        startShopping();
        putInBasket(1, 1);
        eng::Sprite* load = market->state().trolleyItems[1];
        EXPECT_NE(load, nullptr);
        EXPECT_EQ(market->state().nextItemSlot, 2);
        return load;
    }
};

struct Zone {
    const char* what;
    float dx, dy; // from the centre, points (v = 25, s = 50, r = 75)
    float stepX, stepY, wheelTurn;
    bool inside = true; // the knob follows the finger
};
constexpr float kKeep = 99; // no zone holds: the steps stay what they were before the move
const Zone kZones[] = {
    // 1: triangle up, its corners and edge included
    {"centre", 0, 0, 0, 5, 0},
    {"up inside", 0, 10, 0, 5, 0},
    {"up corner left", -25, 25, 0, 5, 0},
    {"up corner right", 25, 25, 0, 5, 0},
    {"up edge", 0, 25, 0, 5, 0},
    // 2: square up, edges included
    {"up square", 0, 50, 0, 5, 0},
    {"up square left edge", -25, 50, 0, 5, 0},
    {"up square right edge", 25, 50, 0, 5, 0},
    {"up square far edge", 0, 74, 0, 5, 0},
    // 3, 4: down
    {"down inside", 0, -10, 0, -5, 0},
    {"down corner left", -25, -25, 0, -5, 0},
    {"down corner right", 25, -25, 0, -5, 0},
    {"down square", 0, -50, 0, -5, 0},
    {"down square left edge", -25, -50, 0, -5, 0},
    {"down square right edge", 25, -50, 0, -5, 0},
    // 5, 6: left
    {"left inside", -10, 0, -5, 0, -20},
    {"left square", -50, 0, -5, 0, -20},
    {"left square top edge", -50, 25, -5, 0, -20},
    {"left square bottom edge", -50, -25, -5, 0, -20},
    // 7, 8: right
    {"right inside", 10, 0, 5, 0, 20},
    {"right square", 50, 0, 5, 0, 20},
    {"right square top edge", 50, 25, 5, 0, 20},
    {"right square bottom edge", 50, -25, 5, 0, 20},
    // 9 .. 12: the diagonals, strictly past both bounds
    {"up-right by the up square", 26, 50, 5, 5, 20},
    {"up-right by the right square", 50, 26, 5, 5, 20},
    {"up-left by the up square", -26, 50, -5, 5, -20},
    {"up-left by the left square", -50, 26, -5, 5, -20},
    {"down-left by the down square", -26, -50, -5, -5, -20},
    {"down-left by the left square", -50, -26, -5, -5, -20},
    {"down-right by the down square", 26, -50, 5, -5, 20},
    {"down-right by the right square", 50, -26, 5, -5, 20},
    // 13: inside, but no test holds. On this diagonal point the up and the
    // left triangle both lose the point to rounding (a NaN area), and no
    // square or corner reaches inside the central square.
    {"diagonal lost to rounding", -3, 3, kKeep, kKeep, kKeep},
    // outside the circle (strict): nothing changes, the knob stays
    {"on the circle", 75, 0, kKeep, kKeep, kKeep, false},
    {"beyond the circle", 60, 60, kKeep, kKeep, kKeep, false},
};

TEST_F(MarketDriveTest, JoystickZonesAtTheirCorners) {
    ASSERT_FLOAT_EQ(market->state().joystickRadius, 75.f);
    holdStick();
    ASSERT_EQ(market->state().joystickHeld, 1);
    // Away from the ends, where the drive would zero the wheel turn.
    moveStick(50, 0);
    runFrames(100);
    const eng::Vec2 centre = market->state().joystickCentre;
    // Every zone is entered from two diagonals whose steps differ in every
    // value: a zone that holds shows its own steps both times, one that
    // holds none keeps each diagonal's.
    struct From {
        float dx, dy;
        float stepX, stepY, wheelTurn;
    };
    const From froms[] = {{-26, -50, -5, -5, -20}, {26, 50, 5, 5, 20}};
    for (const Zone& z : kZones) {
        for (const From& f : froms) {
            SCOPED_TRACE(std::string(z.what) + (f.dx < 0 ? " from down-left" : " from up-right"));
            moveStick(f.dx, f.dy);
            ASSERT_FLOAT_EQ(market->state().stepX, f.stepX);
            const eng::Vec2 knob = market->state().joystickKnob->position();
            moveStick(z.dx, z.dy);
            auto want = [](float zone, float before) { return zone == kKeep ? before : zone; };
            EXPECT_FLOAT_EQ(market->state().stepX, want(z.stepX, f.stepX));
            EXPECT_FLOAT_EQ(market->state().stepY, want(z.stepY, f.stepY));
            EXPECT_FLOAT_EQ(market->state().wheelTurn, want(z.wheelTurn, f.wheelTurn));
            const eng::Vec2 expected = z.inside ? eng::Vec2{centre.x + z.dx, centre.y + z.dy} : knob;
            EXPECT_EQ(market->state().joystickKnob->position(), expected);
        }
    }
}

// The area sums in single precision: a point on a triangle's edge can give a
// slightly negative product under the root, and so no area at all.
TEST(MarketGeometryTest, HeronsAreaAndTheTriangleTest) {
    EXPECT_FLOAT_EQ(MarketScene::HeronsFormula(0, 0, 3, 0, 0, 4), 6.f);
    EXPECT_FLOAT_EQ(MarketScene::HeronsFormula(0, 0, 1, 1, 2, 2), 0.f);     // collinear, exact
    EXPECT_TRUE(std::isnan(MarketScene::HeronsFormula(0, 0, 1, 4, 3, 12))); // collinear, rounded below 0
    // The same corners in another order round the other way.
    EXPECT_TRUE(std::isnan(MarketScene::HeronsFormula(100, 100, 75, 125, 97, 103)));
    EXPECT_FLOAT_EQ(MarketScene::HeronsFormula(100, 100, 97, 103, 75, 125), 0.f);
    // The product is taken ((s - a) s)(s - b), then (s - c): other groupings
    // land an ulp away (14665.498046875 here, 0.43510916829 for the
    // collinear corners, which rounding gives an area).
    EXPECT_EQ(MarketScene::HeronsFormula(14, 199, 221, 1, 228, 136), 14665.4990234375f);
    EXPECT_EQ(MarketScene::HeronsFormula(0, 0, 3, 20, 9, 60), 0.43510913848876953f);

    struct Case {
        float px, py;
        bool inside;
    };
    // The up triangle of a joystick centred on (100, 100) with v = 25.
    const Case cases[] = {{100, 100, true},  {75, 125, true},  {100, 125, true}, {100, 110, true},
                          {100, 126, false}, {74, 125, false}, {97, 103, false}, {110, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        EXPECT_EQ(MarketScene::TriangleFormula(100, 100, 75, 125, 125, 125, c.px, c.py), c.inside);
    }
}

TEST_F(MarketDriveTest, KnobIsInertUntilItIsTouched) {
    const eng::Vec2 off = stick(45, 0); // inside the circle, outside the knob even at 1.3
    down(off.x, off.y);
    runFrames(1);
    moveStick(50, 0);
    EXPECT_EQ(market->state().joystickHeld, 0);
    EXPECT_FLOAT_EQ(market->state().stepX, 0.f);
    EXPECT_EQ(market->state().joystickKnob->position(), market->state().joystickCentre);
}

TEST_F(MarketDriveTest, SlidingOutOfTheCircleKeepsTheDirection) {
    holdStick();
    moveStick(50, 0);
    const eng::Vec2 knob = market->state().joystickKnob->position();
    moveStick(200, 10);
    EXPECT_FLOAT_EQ(market->state().stepX, 5.f);
    EXPECT_EQ(market->state().joystickKnob->position(), knob);
    const float x = trolleyX();
    runFrames(10);
    EXPECT_FLOAT_EQ(trolleyX(), x + 50.f);
    releaseStick(200, 10);
    EXPECT_FLOAT_EQ(market->state().stepX, 0.f);
    EXPECT_FLOAT_EQ(market->state().wheelTurn, 0.f);
    EXPECT_EQ(market->state().joystickHeld, 0);
    EXPECT_EQ(market->state().joystickKnob->position(), market->state().joystickCentre);
    const float stopped = trolleyX();
    runFrames(10);
    EXPECT_FLOAT_EQ(trolleyX(), stopped);
}

TEST_F(MarketDriveTest, CartLoopsOnlyWhileDrivingSideways) {
    const int openingCart = market->state().cartEffectId;
    struct Move {
        const char* what;
        float dx, dy;
        bool release;
        int plays, stops;  // cart plays and effect stops in this step
        bool stopsTheLoop; // the stop is of the loop started last
    };
    const Move moves[] = {
        {"up with the loop idle: a stop of the idle id", 0, 30, false, 0, 1, false},
        {"right starts the loop", 50, 0, false, 1, 0, false},
        {"further right", 60, 0, false, 0, 0, false},
        {"up leaves it playing", 0, 50, false, 0, 0, false},
        {"left keeps it", -50, 0, false, 0, 0, false},
        {"lift stops it", -50, 0, true, 0, 1, true},
    };
    holdStick();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        const std::size_t from = sounds.size();
        if (m.release)
            releaseStick(m.dx, m.dy);
        else
            moveStick(m.dx, m.dy);
        std::size_t stops = 0;
        for (std::size_t i = from; i < sounds.size(); ++i)
            if (sounds[i].event.kind == Kind::EffectStop) {
                ++stops;
                EXPECT_EQ(sounds[i].event.id, m.stopsTheLoop ? market->state().cartEffectId : openingCart);
            }
        EXPECT_EQ(playsSince(from, "cart.mp3"), static_cast<std::size_t>(m.plays));
        EXPECT_EQ(stops, static_cast<std::size_t>(m.stops));
        if (m.plays) {
            EXPECT_TRUE(sounds.back().event.loop);
            EXPECT_EQ(sounds.back().event.id, market->state().cartEffectId);
        }
    }
    EXPECT_EQ(market->state().cartSoundIdle, 1);
    // The next sideways hold starts a new loop.
    holdStick();
    const std::size_t from = sounds.size();
    moveStick(-30, 40);
    EXPECT_EQ(playsSince(from, "cart.mp3"), 1u);
    EXPECT_EQ(market->state().cartSoundIdle, 0);
}

TEST_F(MarketDriveTest, FirstDriveFrameEndsThePulse) {
    holdStick();
    EXPECT_EQ(market->state().joystickUsed, 0);
    EXPECT_GT(market->state().joystickBase->numberOfRunningActions(), 0u);
    moveStick(0, 30); // up: no move, but the drive runs
    EXPECT_EQ(market->state().joystickUsed, 1000);
    EXPECT_EQ(market->state().joystickBase->numberOfRunningActions(), 0u);
    EXPECT_EQ(market->state().joystickKnob->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(market->state().joystickBase->scaleX(), 1.3f);
    EXPECT_FLOAT_EQ(market->state().joystickKnob->scaleX(), 1.f);
}

TEST_F(MarketDriveTest, UpAndDownKeepTheTrolleyWhereItIs) {
    holdStick();
    moveStick(50, 0);
    runFrames(20);
    const float x = trolleyX();
    const float basket = market->state().basketMarker->x();
    for (const float dy : {30.f, -30.f}) {
        moveStick(0, dy);
        runFrames(20);
        EXPECT_FLOAT_EQ(trolleyX(), x);
        EXPECT_FLOAT_EQ(market->state().basketMarker->x(), basket);
    }
}

// At the left end the trolley is put back 5 units inside and moved by the
// step again; the basket and the load stay.
TEST_F(MarketDriveTest, LeftEndHoldsTheTrolleyAndNotTheLoad) {
    eng::Sprite* load = loadOneVegetable();
    holdStick();
    moveStick(-50, 0);
    runFrames(30); // from the vegetable shelf to the end and on against it
    ASSERT_FLOAT_EQ(trolleyX(), 512.f);
    const float basket = market->state().basketMarker->x();
    const float loadX = load->x();
    const float turned = market->state().wheelLeft->rotation();
    for (int i = 0; i < 10; ++i) {
        const Frame f = step();
        EXPECT_FLOAT_EQ(f.trolley, 512.f);
        EXPECT_FLOAT_EQ(f.basket, basket);
        EXPECT_FLOAT_EQ(load->x(), loadX);
        EXPECT_FLOAT_EQ(market->state().trolleyShadow->x(), 560.f);
        EXPECT_FLOAT_EQ(market->state().wheelRight->x(), 641.f);
        EXPECT_FLOAT_EQ(market->state().wheelLeft->rotation(), turned); // the wheels stand still
    }
    // Away from the end: put back to 517, then on by the step; the basket
    // and the load only by the step.
    moveStick(50, 0);
    EXPECT_FLOAT_EQ(trolleyX(), 522.f);
    EXPECT_FLOAT_EQ(market->state().basketMarker->x(), basket + 5.f);
    EXPECT_FLOAT_EQ(load->x(), loadX + 5.f);
    moveStick(55, 0);
    EXPECT_FLOAT_EQ(trolleyX(), 527.f);
    EXPECT_FLOAT_EQ(market->state().wheelLeft->rotation(), turned + 20.f);
    EXPECT_FLOAT_EQ(market->state().smallWheelRight->rotation(), turned + 40.f);
}

// The whole floor from left to right: the load travels with the trolley on
// every frame that ends inside the floor, the floor scrolls with it, and the
// three prompts come in floor order, each once.
TEST_F(MarketDriveTest, DriveAcrossTheFloorCarriesTheLoadAndPromptsInOrder) {
    eng::Sprite* load = loadOneVegetable();
    const float loadStart = load->x();
    const float basketStart = market->state().basketMarker->x();
    holdStick();
    moveStick(50, 0);
    std::vector<Frame> frames = driveRightToTheEnd();
    ASSERT_FALSE(market->isScheduled(&MarketScene::flying)); // the far end stopped it
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const bool inside = f.trolley > 512.f && f.trolley < 4512.f;
        ASSERT_FLOAT_EQ(f.basket - frames[i - 1].basket, inside ? 5.f : 0.f) << "frame " << f.frame;
    }
    EXPECT_FLOAT_EQ(frames.back().trolley, 4512.f);
    EXPECT_FLOAT_EQ(load->x() - loadStart, market->state().basketMarker->x() - basketStart);
    EXPECT_FLOAT_EQ(market->state().worldLayer->x(), 512.f - trolleyX());
    EXPECT_FLOAT_EQ(market->state().worldLayer->y(), 0.f);
    EXPECT_FLOAT_EQ(market->state().basketSlots[5].x, market->state().basketMarker->x() + 55.f);
    EXPECT_FLOAT_EQ(market->state().basketSlots[10].y, 197.f);

    // Each prompt on the first frame the trolley is at its point (the toy
    // prompt 0.1 s later).
    auto firstFrameAt = [&](float x) {
        for (const Frame& f : frames)
            if (f.trolley >= x) return f.frame;
        return std::uint64_t{0};
    };
    const std::uint64_t drinks = firstPlay("pick up some drinks.m4a");
    const std::uint64_t toys = firstPlay("wow toys.m4a");
    const std::uint64_t dresses = firstPlay("select your  cloths now.m4a");
    EXPECT_EQ(drinks, firstFrameAt(1897));
    EXPECT_EQ(toys, firstFrameAt(2192) + 6);
    EXPECT_EQ(dresses, firstFrameAt(2867));
    EXPECT_LT(drinks, toys);
    EXPECT_LT(toys, dresses);

    // Back to the start and across again: no prompt a second time. The check
    // let go of the stick, so the child takes it again.
    market->menu_close(nullptr);
    releaseStick(50, 0);
    runFrames(61); // input is back with card_method
    holdStick();
    moveStick(-50, 0);
    for (int i = 0; i < 900; ++i) step();
    EXPECT_FLOAT_EQ(trolleyX(), 512.f);
    moveStick(50, 0);
    driveRightToTheEnd();
    EXPECT_EQ(effectCount("pick up some drinks.m4a"), 1u);
    EXPECT_EQ(effectCount("wow toys.m4a"), 1u);
    EXPECT_EQ(effectCount("select your  cloths now.m4a"), 1u);
}

// One check per arrival at the right end: farEndTriggered holds until
// card_method (1 s after the book is closed), atFarEnd until the trolley
// has left the end.
TEST_F(MarketDriveTest, FarEndTriggersOncePerArrival) {
    holdStick();
    moveStick(50, 0);
    driveRightToTheEnd();
    ASSERT_FALSE(market->isScheduled(&MarketScene::flying));
    EXPECT_EQ(market->state().farEndTriggered, 10000);
    EXPECT_EQ(market->state().atFarEnd, 1);
    EXPECT_EQ(market->state().joystickKnob->position(), market->state().joystickCentre);
    EXPECT_FLOAT_EQ(trolleyX(), 4512.f); // put back to 4507, then on by the step
    EXPECT_FLOAT_EQ(market->state().trolleyShadow->x(), 4561.f);

    // The check let go of the stick as a lift would: the cart loop stopped
    // and the finger still down drives nothing once the book is closed.
    EXPECT_EQ(market->state().joystickHeld, 0);
    EXPECT_EQ(market->state().cartSoundIdle, 1);
    EXPECT_EQ(market->state().stepX, 0.f);
    const std::uint64_t closed = frameCount();
    market->menu_close(nullptr);
    runTo(closed + 3);
    moveStick(-50, 0);
    runFrames(5);
    EXPECT_FLOAT_EQ(trolleyX(), 4512.f);
    releaseStick(-50, 0);
    runTo(closed + 59);
    EXPECT_EQ(market->state().farEndTriggered, 10000);

    // Taken again once card_method has cleared the latches and pushed right,
    // the drive is heard but nothing triggers while the trolley stays.
    runTo(closed + 61);
    EXPECT_EQ(market->state().farEndTriggered, 0);
    const std::size_t carts = effectCount("cart.mp3");
    holdStick();
    moveStick(50, 0);
    EXPECT_EQ(effectCount("cart.mp3"), carts + 1);
    runTo(closed + 120);
    EXPECT_EQ(market->state().farEndTriggered, 0);
    EXPECT_EQ(market->state().atFarEnd, 1);
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_FLOAT_EQ(trolleyX(), 4512.f);

    // Off the end and back: a second check.
    moveStick(-50, 0);
    runFrames(2);
    EXPECT_EQ(market->state().atFarEnd, 0);
    moveStick(50, 0);
    driveRightToTheEnd(10);
    EXPECT_FALSE(market->isScheduled(&MarketScene::flying));
    EXPECT_EQ(market->state().farEndTriggered, 10000);

    // At the end with the latches clear, only pushing right checks.
    market->menu_close(nullptr);
    releaseStick(50, 0);
    runFrames(61);
    holdStick();
    moveStick(-50, 0);
    runFrames(2);
    moveStick(0, 30);
    runFrames(61);
    ASSERT_EQ(market->state().farEndTriggered, 0);
    ASSERT_EQ(market->state().atFarEnd, 0);
    moveStick(50, 0);
    while (trolleyX() < 4512.f) step();
    moveStick(0, 30); // the next drive frame starts at the end, holding up
    runFrames(10);
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_EQ(market->state().farEndTriggered, 0);
    EXPECT_EQ(effectCount("its time to pay the bill.m4a"), 0u);
}

// Once the list passed and was stamped (all five rows), the far end checks
// no more: the joystick is hidden but still drives where it was, and
// pushing on against the end or arriving again opens nothing.
TEST_F(MarketDriveTest, AStampedListNeverChecksAgain) {
    driveAFullBasketToTheEnd();
    ASSERT_EQ(market->state().checkoutReady, 1000);
    releaseStick(50, 0); // input is off: the lift goes unheard
    runFrames(370);      // the five stamps and the close button's lock
    ASSERT_EQ(market->state().stampCount, 6);
    closeBook();
    runFrames(70); // past card_method
    ASSERT_EQ(market->state().farEndTriggered, 0);
    ASSERT_FALSE(market->state().joystickKnob->isVisible());

    holdStick();
    moveStick(50, 0);
    runFrames(30);
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_EQ(market->state().farEndTriggered, 0);
    EXPECT_FLOAT_EQ(trolleyX(), 4512.f);
    moveStick(-50, 0);
    runFrames(10);
    EXPECT_EQ(market->state().atFarEnd, 0);
    moveStick(50, 0);
    runFrames(30);
    EXPECT_FLOAT_EQ(trolleyX(), 4512.f);
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_EQ(market->state().farEndTriggered, 0);
    EXPECT_FLOAT_EQ(market->state().listBook->scaleX(), 0.f); // the book stayed shut
    EXPECT_EQ(market->state().stampCount, 6);
}

TEST_F(MarketDriveTest, CompleteListAtTheFarEndAsksForTheBillAndHidesTheNote) {
    driveAFullBasketToTheEnd();
    const std::uint64_t trigger = frameCount();
    EXPECT_FALSE(market->state().noteSprite->isVisible());
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_FALSE(market->state().noteItems[row]->isVisible());
        EXPECT_FALSE(market->state().noteCounts[row]->isVisible());
    }
    runTo(trigger + 30);
    EXPECT_EQ(firstPlay("its time to pay the bill.m4a"), trigger + 30);
}

} // namespace
} // namespace chores::test

// Every entry effect from the frame it is called to the frame it ends, in
// the wide frame: W = 2048, H = 1152, w = 2, h = 1.5, U = 1.75.
#include "engine/actions/RotateBy.h"
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekImage.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

#include <algorithm>

namespace chores::test {
namespace {

class EffectsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::Layer::create());
        engine->runWithScene(s);
        runFrames(1);
        node = VekImage::imageAdd(s->children().front(), "btn_a.png", 100, 200);
        node->setScale(0.5f);
    }
    VekImage* node = nullptr;
};

struct EffectCase {
    ActionEffects effect;
    float duration, delay;
    eng::Vec2 atCall; // where the node is right after the call
    eng::Vec2 end;
    float endScaleX, endScaleY;
    double seconds; // from the call to the end
};

// The node starts at (100, 200) with scale 0.5: one screen off is W or H
// away, PopIn and Jelly end at U.
const EffectCase kEffects[] = {
    {ActionEffects::MoveInFromTop, 0.5f, 0.25f, {100, 1352}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromBottom, 0.5f, 0.25f, {100, -952}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromLeft, 0.5f, 0.25f, {-1948, 200}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromRight, 0.5f, 0.25f, {2148, 200}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToTop, 0.5f, 0.25f, {100, 200}, {100, 1352}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToBottom, 0.5f, 0.25f, {100, 200}, {100, -952}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToLeft, 0.5f, 0.25f, {100, 200}, {-1948, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToRight, 0.5f, 0.25f, {100, 200}, {2148, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::PopIn, 0.5f, 0.25f, {100, 200}, {100, 200}, kU, kU, 1.25},
    {ActionEffects::Shake, 0.5f, 1.f, {100, 200}, {100, 200}, 0.5f, 0.5f, 1.48},
    {ActionEffects::Jelly, 0.5f, 1.f, {100, 200}, {100, 200}, kU, kU, 2.5},
};

TEST_F(EffectsTest, EveryMemberEndsWhereItShould) {
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        node->stopAllActions();
        node->setPosition(100, 200);
        node->setScale(0.5f);
        const std::uint64_t called = frameCount();
        VekActionEffects::VekEntryAction(node, c.duration, c.delay, c.effect);
        EXPECT_NEAR(node->x(), c.atCall.x, 1e-3f);
        EXPECT_NEAR(node->y(), c.atCall.y, 1e-3f);
        runTo(called + framesFor(c.seconds) - 1);
        EXPECT_GT(node->numberOfRunningActions(), 0u);
        runTo(called + framesFor(c.seconds));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_NEAR(node->x(), c.end.x, 1e-3f);
        EXPECT_NEAR(node->y(), c.end.y, 1e-3f);
        EXPECT_FLOAT_EQ(node->scaleX(), c.endScaleX);
        EXPECT_FLOAT_EQ(node->scaleY(), c.endScaleY);
    }
}

TEST_F(EffectsTest, NumbersOutsideTheVocabularyDoNothing) {
    for (int n : {11, -1}) {
        VekActionEffects::VekEntryAction(node, 0.5f, 0.f, static_cast<ActionEffects>(n));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_EQ(node->position(), eng::Vec2(100, 200));
        EXPECT_FLOAT_EQ(node->scaleX(), 0.5f);
    }
}

TEST_F(EffectsTest, MoveInWaitsOffScreenThroughItsDelay) {
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.5f, 2.f, ActionEffects::MoveInFromLeft);
    runTo(called + 120);
    EXPECT_FLOAT_EQ(node->x(), -1948.f);
    runTo(called + 121);
    EXPECT_GT(node->x(), -1948.f);
}

TEST_F(EffectsTest, JellyWobblesAcrossTheAxes) {
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Jelly);
    runTo(called + 30); // first step done: wide
    EXPECT_NEAR(node->scaleX(), 1.2f * kU, 1e-5f);
    EXPECT_NEAR(node->scaleY(), kU, 1e-5f);
    runTo(called + 60); // second: tall
    EXPECT_NEAR(node->scaleX(), kU, 1e-5f);
    EXPECT_NEAR(node->scaleY(), 1.2f * kU, 1e-5f);
}

TEST_F(EffectsTest, OnlyShakeStopsWhatTheNodeWasDoing) {
    node->runAction(eng::RotateBy::create(10.0, 90.f));
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Jelly);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Shake);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// From the right the node bounces against its place like a ball: it lands
// before the end, springs back towards where it came from and lands again,
// but never passes its place.
TEST_F(EffectsTest, MoveInFromRightBouncesOnItsPlaceWithoutOvershooting) {
    const float near = 0.01f * kWideW; // a hundredth of the way in
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::MoveInFromRight);
    std::uint64_t landed = 0;
    float leftmost = node->x();
    float afterLanding = 100.f;
    for (std::uint64_t k = 1; k <= 30; ++k) {
        runTo(called + k);
        leftmost = std::min(leftmost, node->x());
        if (!landed && node->x() < 100.f + near) landed = k;
        if (landed) afterLanding = std::max(afterLanding, node->x());
    }
    EXPECT_GE(leftmost, 100.f - 1e-3f);
    ASSERT_NE(landed, 0u);
    EXPECT_LT(landed, 15u); // about a third of the way through
    EXPECT_GT(afterLanding, 100.f + near);
    EXPECT_NEAR(node->x(), 100.f, 1e-3f);
}

// The shake's sixteen 0.03 s moves, each to a point around where the node
// stood, in horizontal and vertical design units; the fourth rises by H/1024
// (three quarters of a unit). Between frames the node is on the straight
// line from one point to the next.
TEST_F(EffectsTest, ShakeVisitsItsSixteenPointsInDesignUnits) {
    const eng::Vec2 around[] = {{3, 3},  {0, -4}, {-5, 0}, {3, 0.75f}, {3, 3},  {0, -5}, {-5, 0}, {3, 3},
                                {0, -4}, {-5, 0}, {3, 3},  {3, 3},     {0, -4}, {-5, 0}, {3, 3},  {0, 0}};
    auto expected = [&](double t) {
        const double step = t / 0.03;
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(step), 15);
        const float f = static_cast<float>(std::min(step - static_cast<double>(i), 1.0));
        const eng::Vec2 from = i == 0 ? eng::Vec2{0, 0} : around[i - 1];
        const eng::Vec2 to = around[i];
        return eng::Vec2{100.f + kSx * (from.x + f * (to.x - from.x)),
                         200.f + kSy * (from.y + f * (to.y - from.y))};
    };
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.f, ActionEffects::Shake);
    for (std::uint64_t k = 1; k <= 29; ++k) {
        runTo(called + k);
        SCOPED_TRACE(k);
        const eng::Vec2 at = expected(static_cast<double>(k) / 60.0);
        EXPECT_NEAR(node->x(), at.x, 0.01f);
        EXPECT_NEAR(node->y(), at.y, 0.01f);
    }
}

TEST_F(EffectsTest, SecondShakeEndsWhereTheNodeStoodAtTheSecondCall) {
    VekActionEffects::VekEntryAction(node, 0.f, ActionEffects::Shake);
    runFrames(5);
    const eng::Vec2 mid = node->position();
    ASSERT_NE(mid, eng::Vec2(100, 200));
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.f, ActionEffects::Shake);
    runTo(called + framesFor(0.48));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_NEAR(node->x(), mid.x, 1e-4f);
    EXPECT_NEAR(node->y(), mid.y, 1e-4f);
}

} // namespace
} // namespace chores::test

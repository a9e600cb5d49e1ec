// Every entry effect from the frame it is called to the frame it ends.
#include "engine/actions/RotateBy.h"
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekImage.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

class EffectsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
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

// The node starts at (100, 200) with scale 0.5; U = 1, W = 1024, H = 768.
const EffectCase kEffects[] = {
    {ActionEffects::MoveInFromTop, 0.5f, 0.25f, {100, 968}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromBottom, 0.5f, 0.25f, {100, -568}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromLeft, 0.5f, 0.25f, {-924, 200}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveInFromRight, 0.5f, 0.25f, {1124, 200}, {100, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToTop, 0.5f, 0.25f, {100, 200}, {100, 968}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToBottom, 0.5f, 0.25f, {100, 200}, {100, -568}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToLeft, 0.5f, 0.25f, {100, 200}, {-924, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::MoveOutToRight, 0.5f, 0.25f, {100, 200}, {1124, 200}, 0.5f, 0.5f, 0.75},
    {ActionEffects::PopIn, 0.5f, 0.25f, {100, 200}, {100, 200}, 1.f, 1.f, 1.25},
    {ActionEffects::Shake, 0.5f, 1.f, {100, 200}, {100, 200}, 0.5f, 0.5f, 1.48},
    {ActionEffects::Jelly, 0.5f, 1.f, {100, 200}, {100, 200}, 1.f, 1.f, 2.5},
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
    EXPECT_FLOAT_EQ(node->x(), -924.f);
    runTo(called + 121);
    EXPECT_GT(node->x(), -924.f);
}

TEST_F(EffectsTest, JellyWobblesAcrossTheAxes) {
    const std::uint64_t called = frameCount();
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Jelly);
    runTo(called + 30); // first step done: wide
    EXPECT_NEAR(node->scaleX(), 1.2f, 1e-5f);
    EXPECT_NEAR(node->scaleY(), 1.f, 1e-5f);
    runTo(called + 60); // second: tall
    EXPECT_NEAR(node->scaleX(), 1.f, 1e-5f);
    EXPECT_NEAR(node->scaleY(), 1.2f, 1e-5f);
}

TEST_F(EffectsTest, OnlyShakeStopsWhatTheNodeWasDoing) {
    node->runAction(eng::RotateBy::create(10.0, 90.f));
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Jelly);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    VekActionEffects::VekEntryAction(node, 0.5f, ActionEffects::Shake);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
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

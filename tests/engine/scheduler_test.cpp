// Scheduler rules: exact frames, once, repeat, rescheduling, unscheduling
// from inside the callback, FIFO order, pause and stopped frame loop.
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace eng::test {
namespace {

class Ticker : public Node {
  public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void tick(float) { fires.push_back(Engine::get().frameCount()); }
    void once() { onceFrames.push_back(Engine::get().frameCount()); }
    void selfStop(float) {
        fires.push_back(Engine::get().frameCount());
        unschedule(&Ticker::selfStop);
    }
    void update(float) override { ++updates; }
    std::vector<std::uint64_t> fires;
    std::vector<std::uint64_t> onceFrames;
    int updates = 0;
};

class SchedulerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1); // frame 1: the scene enters
        t = Ticker::create();
        scene->addChild(t);
    }
    Scene* scene = nullptr;
    Ticker* t = nullptr;
};

TEST_F(SchedulerTest, IntervalFiresOnExactFramesWithoutDrift) {
    t->schedule(&Ticker::tick, 0.5f); // set during frame 1
    run(150);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{31, 61, 91, 121, 151}));
}

TEST_F(SchedulerTest, OnceFiresOnceAfterItsDelay) {
    t->scheduleOnce(&Ticker::once, 3.f);
    run(179);
    EXPECT_TRUE(t->onceFrames.empty());
    run(1);
    EXPECT_EQ(t->onceFrames, (std::vector<std::uint64_t>{181}));
    run(300);
    EXPECT_EQ(t->onceFrames.size(), 1u);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    t->schedule(&Ticker::tick, 1.f);
    run(30);
    t->schedule(&Ticker::tick, 0.25f); // keeps its elapsed 0.5 s
    run(1);
    EXPECT_EQ(t->fires.size(), 1u) << "0.5 s already elapsed passes a 0.25 s interval";
    EXPECT_EQ(engine->scheduler().timerCount(), 1u);
}

TEST_F(SchedulerTest, RepeatAndDelay) {
    t->schedule(&Ticker::tick, 0.1f, 2, 1.f); // at 1.0, 1.1, 1.2 s
    run(200);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{61, 67, 73}));
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    t->schedule(&Ticker::selfStop, 0.f);
    run(5);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{2}));
}

TEST_F(SchedulerTest, TimersDueTogetherFireInSchedulingOrder) {
    std::string order;
    t->schedule([&](float) { order += 'a'; }, "a", 1.f, kRepeatForever, 0.f);
    t->schedule([&](float) { order += 'b'; }, "b", 5.f, kRepeatForever, 0.f);
    run(300);
    // Both fall due at frame 301: the one scheduled first fires first.
    EXPECT_EQ(order, "aaaaab");
}

TEST_F(SchedulerTest, CallbackMayDestroyAnotherTimersTarget) {
    Ticker* other = Ticker::create();
    scene->addChild(other);
    other->schedule(&Ticker::tick, 0.f);
    t->schedule([&](float) { scene->removeChild(other); }, "kill", 0.f, 0, 0.f);
    run(3);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilTurnedOff) {
    t->scheduleUpdate();
    run(10);
    EXPECT_EQ(t->updates, 10);
    t->unscheduleUpdate();
    run(10);
    EXPECT_EQ(t->updates, 10);
}

TEST_F(SchedulerTest, PausedEngineRunsNoTimersButStoppedLoopRunsNoFrames) {
    t->schedule(&Ticker::tick, 0.f);
    engine->pause();
    run(10);
    EXPECT_TRUE(t->fires.empty());
    EXPECT_EQ(engine->frameCount(), 11u) << "a paused engine still runs frames";
    engine->resume();
    engine->stopAnimation();
    EXPECT_FALSE(engine->frame());
    EXPECT_EQ(engine->frameCount(), 11u);
    engine->startAnimation();
    run(1);
    EXPECT_EQ(t->fires.size(), 1u);
}

TEST_F(SchedulerTest, NodeOutsideTheRunningSceneWaits) {
    Ticker* loose = Ticker::create();
    RefPtr<Node> holder(Node::create()); // held here, not in the scene
    holder->addChild(loose);
    loose->scheduleOnce(&Ticker::once, 0.1f);
    run(20);
    EXPECT_TRUE(loose->onceFrames.empty());
    scene->addChild(holder.get());
    run(6);
    EXPECT_EQ(loose->onceFrames.size(), 1u);
}

TEST_F(SchedulerTest, FreeFunctionRunsOnBehalfOfTheNode) {
    static int calls = 0;
    calls = 0;
    t->scheduleOnce(
        +[] { ++calls; }, 0.1f);
    run(6);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace eng::test

// Scheduler rules: exact frames, once, repeat, rescheduling, unscheduling
// from inside the callback, FIFO order, pause and stopped frame loop.
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng::test {
namespace {

// Notes the frame number at each call, so the tests can compare exact frames and not just counts.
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

// Frame 1 has already run when a test body starts, so a timer set there counts from frame 1 and
// run(n) ends on frame n + 1.
class SchedulerTest : public EngineFixture {
  protected:
    void SetUp() override {
        // Comes first, as the lines below already use the engine.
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

// A second is 60 frames, so 0.5 s is 30: the first call comes at 1 + 30 = 31. An error that built
// up from one interval to the next would show in the later numbers.
TEST_F(SchedulerTest, IntervalFiresOnExactFramesWithoutDrift) {
    t->schedule(&Ticker::tick, 0.5f); // set during frame 1
    run(150);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{31, 61, 91, 121, 151}));
}

// 3 s is 180 frames. After 179 the engine is at frame 180 and nothing may have fired; the next
// frame, 181, is the due one. The count of 0 shows the spent timer is removed, not just silent.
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

// 30 frames leave 0.5 s on the clock of the 1 s timer. If scheduling again restarted that clock,
// the next call would be 15 frames away instead of one. The timer count shows the old timer was
// changed and no second one added.
TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    t->schedule(&Ticker::tick, 1.f);
    run(30);
    t->schedule(&Ticker::tick, 0.25f); // keeps its elapsed 0.5 s
    run(1);
    EXPECT_EQ(t->fires.size(), 1u) << "0.5 s already elapsed passes a 0.25 s interval";
    EXPECT_EQ(engine->scheduler().timerCount(), 1u);
}

// A repeat of 2 means two calls after the first, three in all. The delay stands in place of the
// first interval and is not added to it: 1.0 s gives frame 61, then 0.1 s is 6 frames, so 67 and
// 73.
TEST_F(SchedulerTest, RepeatAndDelay) {
    t->schedule(&Ticker::tick, 0.1f, 2, 1.f); // at 1.0, 1.1, 1.2 s
    run(200);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{61, 67, 73}));
}

// An interval of 0 is due every frame, so without the unschedule five frames would give five
// calls, 2 to 6.
TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    t->schedule(&Ticker::selfStop, 0.f);
    run(5);
    EXPECT_EQ(t->fires, (std::vector<std::uint64_t>{2}));
}

// The 1 s timer fires at frames 61, 121, 181, 241 and 301, the 5 s timer at 301 alone.
TEST_F(SchedulerTest, TimersDueTogetherFireInSchedulingOrder) {
    std::string order;
    t->schedule([&](float) { order += 'a'; }, "a", 1.f, kRepeatForever, 0.f);
    t->schedule([&](float) { order += 'b'; }, "b", 5.f, kRepeatForever, 0.f);
    run(300);
    // Both fall due at frame 301: the one scheduled first fires first.
    EXPECT_EQ(order, "aaaaab");
}

// The timer on other is scheduled first, so it is part of the same pass in which "kill" removes
// its node; the two frames after that must run without it. With a repeat of 0 "kill" is itself
// gone after one call, which leaves no timers. Nothing here uses other after the run.
TEST_F(SchedulerTest, CallbackMayDestroyAnotherTimersTarget) {
    Ticker* other = Ticker::create();
    scene->addChild(other);
    other->schedule(&Ticker::tick, 0.f);
    t->schedule([&](float) { scene->removeChild(other); }, "kill", 0.f, 0, 0.f);
    run(3);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
}

// The second ten frames must add nothing, so the total stays at 10.
TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilTurnedOff) {
    t->scheduleUpdate();
    run(10);
    EXPECT_EQ(t->updates, 10);
    t->unscheduleUpdate();
    run(10);
    EXPECT_EQ(t->updates, 10);
}

// Frame 1 and ten paused frames make 11. A stopped loop differs in that frame() returns false and
// the count stands still. The single call at the end shows that the paused frames are not made up
// for.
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

// 20 frames are over three times the 0.1 s delay, yet nothing fires while the holder is outside
// the scene. Once it is added, the 6 frames of the delay are enough.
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
    // Static so that the lambda can reach it without a capture, as only a lambda without captures
    // converts to a plain function pointer; the unary plus forces that conversion. It is set to 0
    // separately because a static keeps its value if the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    t->scheduleOnce(
        +[] { ++calls; }, 0.1f);
    run(6);
    EXPECT_EQ(calls, 1);
}

// Timers of several targets due in one frame fire in the order they were
// first scheduled, whatever another target's timers do; rescheduling keeps
// a timer's place, a timer scheduled again after it went takes the last.
TEST_F(SchedulerTest, TimersOfManyTargetsFireInSchedulingOrder) {
    // The values 0 and 1 double as indexes into targets.
    enum Target { A, B };
    struct Step {
        enum { Schedule, Unschedule, UnscheduleAll } how;
        Target on;
        const char* key;
    };
    const struct {
        const char* what;
        std::vector<Step> then; // after a:x b:x a:y b:y are scheduled
        // What one second of frames must log, each timer once.
        const char* fired;
        std::size_t count;
    } cases[] = {
        {"as scheduled", {}, "ax bx ay by", 4},
        {"one taken out", {{Step::Unschedule, B, "x"}}, "ax ay by", 3},
        {"the same key on the other target stays", {{Step::Unschedule, A, "x"}}, "bx ay by", 3},
        {"all of one target", {{Step::UnscheduleAll, A, nullptr}}, "bx by", 2},
        {"scheduled again: same place", {{Step::Schedule, A, "x"}}, "ax bx ay by", 4},
        {"taken out and scheduled again: last",
         {{Step::Unschedule, A, "x"}, {Step::Schedule, A, "x"}},
         "bx ay by ax",
         4},
        {"a key unknown to the target",
         {{Step::Unschedule, B, "z"}, {Step::Unschedule, B, "y"}},
         "ax bx ay",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* targets[] = {Node::create(), Node::create()};
        std::string fired;
        const auto schedule = [&](Target on, const std::string& key) {
            // The name is copied into the callback, since it ends with this call, while fired is
            // held by reference and must outlive the timers.
            const std::string name = std::string(on == A ? "a" : "b") + key;
            targets[on]->schedule([&fired, name](float) { fired += (fired.empty() ? "" : " ") + name; }, key,
                                  1.f, kRepeatForever, 0.f);
        };
        for (Node* n : targets) scene->addChild(n);
        // The key is the outer loop, so the two targets alternate: ax bx ay by. A scheduler that
        // ran its timers target by target would give ax ay bx by and be caught.
        for (const char* key : {"x", "y"})
            for (Target on : {A, B}) schedule(on, key);
        for (const Step& step : c.then) {
            if (step.how == Step::Schedule) schedule(step.on, step.key);
            if (step.how == Step::Unschedule) targets[step.on]->unschedule(std::string(step.key));
            // The key is null for this kind of step and is not read.
            if (step.how == Step::UnscheduleAll) targets[step.on]->unscheduleAllSelectors();
        }
        EXPECT_EQ(engine->scheduler().timerCount(), c.count);
        run(60);
        EXPECT_EQ(fired, c.fired);
        fired.clear();
        // A second round shows that the order holds after the timers have fired once.
        run(60);
        EXPECT_EQ(fired, c.fired) << "a second second";
        // Removing the nodes with cleanup must take their timers along, so the next case starts
        // from none and no callback is left holding this round's fired.
        for (Node* n : targets) n->removeFromParent(true);
        EXPECT_EQ(engine->scheduler().timerCount(), 0u);
    }
}

// Says its name at every per-frame update.
class Updater : public Node {
  public:
    // The log is borrowed, not owned: it has to live as long as frames are run.
    static Updater* create(std::string name, std::string* log) {
        auto* u = new Updater(std::move(name), log);
        u->autorelease();
        return u;
    }
    void update(float) override {
        *log_ += (log_->empty() ? "" : " ") + name_;
        // The exchange empties then before the call, so it runs once only, and the callback could
        // set a new one for the next update.
        if (then) std::exchange(then, nullptr)();
    }
    std::function<void()> then; // once, from inside the next update

  private:
    Updater(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::string* log_;
};

// Lower priorities run first, and equal ones in the order they were registered: p0a, p0b and p0c
// stay in that order although other rows lie between them.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfRegistration) {
    std::string log;
    const struct {
        const char* name;
        int priority;
    } rows[] = {{"p0a", 0}, {"n5", -5}, {"p3", 3}, {"p0b", 0}, {"n1", -1}, {"p0c", 0}};
    std::map<std::string, Updater*> u;
    for (const auto& r : rows) {
        u[r.name] = Updater::create(r.name, &log);
        scene->addChild(u[r.name]);
        u[r.name]->scheduleUpdate(r.priority);
    }
    run(1);
    EXPECT_EQ(log, "n5 n1 p0a p0b p0c p3");

    // Off and on again: the last of its priority. Twice is once.
    u["p0a"]->unscheduleUpdate();
    u["p0a"]->scheduleUpdate(0);
    u["p0a"]->scheduleUpdate(0);
    log.clear();
    run(1);
    EXPECT_EQ(log, "n5 n1 p0b p0c p0a p3");

    // Registered from inside the pass, at a priority still to come and at
    // one not in use yet: both wait for the next frame.
    Updater* late = Updater::create("late", &log);
    Updater* fresh = Updater::create("p9", &log);
    scene->addChild(late);
    scene->addChild(fresh);
    // n1 runs second, so priorities 0, 3 and 9 are all still ahead when it makes its changes.
    // Adding and removing differ: the two new updates wait for the next frame, while p3 is dropped
    // from the pass already under way.
    u["n1"]->then = [&] {
        late->scheduleUpdate(0);
        fresh->scheduleUpdate(9);
        u["p3"]->unscheduleUpdate();
    };
    log.clear();
    run(1);
    EXPECT_EQ(log, "n5 n1 p0b p0c p0a") << "p3 went before its turn";
    log.clear();
    run(1);
    // One frame later late comes last among the zeros and p9 last of all, while p3 stays away.
    EXPECT_EQ(log, "n5 n1 p0b p0c p0a late p9");
}

} // namespace
} // namespace eng::test

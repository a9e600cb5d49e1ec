// The action manager: counts and tags, when added actions first step,
// changes made from inside call-backs, paused targets, and who keeps whom
// alive.
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Records how the manager drives it.
class ProbeAction : public ActionInterval {
  public:
    // The action comes back autoreleased, so a test that reads its counters after the manager has
    // dropped it and further frames have run must retain it first and release it at the end.
    static ProbeAction* create(double d) {
        auto* a = new ProbeAction(d);
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        ++starts;
    }
    // `last` keeps the progress most recently passed in, as a fraction of the duration: three
    // frames into a 0.1 s action it is 0.5, and 1 once the action has finished.
    void update(float t) override {
        ++updates;
        last = t;
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    // Only the duration carries over; a clone starts with zeroed counters of its own.
    ProbeAction* clone() const override { return create(duration_); }
    int starts = 0, updates = 0, stops = 0;
    // Lies outside the 0 to 1 progress range, so an action that was never updated can be told from
    // one updated with 0.
    float last = -1;

  protected:
    explicit ProbeAction(double d) : ActionInterval(d) {}
};

// Shows when a node is really destroyed: the constructor raises a counter owned by the test and
// the destructor lowers it. The node keeps only the pointer, so the counter must outlive every
// Tracked node made with it.
class Tracked : public Node {
  public:
    static Tracked* create(int* live) {
        auto* n = new Tracked(live);
        n->autorelease();
        return n;
    }
    ~Tracked() override { --*live_; }

  private:
    explicit Tracked(int* live) : live_(live) { ++*live_; }
    int* live_;
};

// Gives each test a running scene with one node on it. Frames are 1/60 s long, which the expected
// positions rely on: a MoveBy of 60 units over 1 s moves its node one unit per frame.
class ActionManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1);
        node = addNode();
    }
    // The scene holds the new node, so the raw pointer is good for as long as the node stays a
    // child or something else retains it.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    ActionManager& am() { return engine->actionManager(); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Four actions end up running, three on `node` and one on `other`, because the two repeated
// attempts to run `tagged` are refused. The counts per node, the manager's count and the manager's
// total must then agree through a stop by tag, a natural finish and a stop of everything on one
// node.
TEST_F(ActionManagerTest, CountsAndTagsStayExact) {
    Node* other = addNode();
    Action* tagged = MoveBy::create(2, {1, 0});
    tagged->setTag(7);
    Action* brief = DelayTime::create(0.5);
    brief->setTag(8);
    node->runAction(tagged);
    node->runAction(brief);
    node->runAction(RotateBy::create(2, 10));
    node->runAction(tagged); // already running: ignored
    // Still running on `node`, so it is refused here too; that is why `other` counts one action
    // and finds nothing under tag 7.
    other->runAction(tagged);
    other->runAction(DelayTime::create(2));
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    EXPECT_EQ(am().numberOfRunningActions(node), 3u);
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
    EXPECT_EQ(am().size(), 4u);
    EXPECT_EQ(node->getActionByTag(7), tagged);
    EXPECT_EQ(other->getActionByTag(7), nullptr);
    // The RotateBy was given no tag, and asking for the invalid tag must not turn it up.
    EXPECT_EQ(node->getActionByTag(Action::kInvalidTag), nullptr);

    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    // 30 frames of 1/60 s are exactly 0.5 s, so the delay ends on the last of them while the 2 s
    // rotation goes on.
    run(30); // the 0.5 s delay finishes
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(am().numberOfRunningActions(node), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(other->numberOfRunningActions(), 1u) << "another node's actions are its own";
    EXPECT_EQ(am().size(), 1u);
}

// Says its name each time it steps.
class NamedAction : public ActionInterval {
  public:
    static NamedAction* create(std::string name, std::string* log, int tag = kInvalidTag) {
        auto* a = new NamedAction(std::move(name), log);
        a->setTag(tag);
        a->autorelease();
        return a;
    }
    // Puts one space between names and none at the ends, so the log can be compared directly with
    // a case's `steps` string.
    void update(float) override { *log_ += (log_->empty() ? "" : " ") + name_; }
    NamedAction* clone() const override { return create(name_, log_, tag()); }

  private:
    // Ten seconds is far longer than the two frames a case runs, so no action leaves the log by
    // finishing.
    NamedAction(std::string name, std::string* log) : ActionInterval(10), name_(std::move(name)), log_(log) {}
    std::string name_;
    std::string* log_;
};

// Actions step in the order they were added, across targets, whatever was
// taken out between them, and again once most of them went and more came.
TEST_F(ActionManagerTest, ActionsStepInTheOrderAddedWhateverWasRemoved) {
    // The values double as indexes into the `targets` array of each case.
    enum Target { A, B, C };
    const struct {
        const char* name;
        Target on;
        int tag;
    } added[] = {{"a1", A, 1}, {"b1", B, 1}, {"a2", A, 5}, {"c1", C, 1},
                 {"b2", B, 5}, {"a3", A, 5}, {"c2", C, 1}};
    struct Removal {
        enum { One, ByTag, All } how;
        Target on;
        const char* name; // One: the action
    };
    // Each case starts the same seven actions, applies its removals in order, may add one more
    // action, and lists who should step. In the last case a1, b1, b2 and c1 go, then the stop by
    // tag takes a2, the first on A with tag 5. That leaves a3 and c2, and the late a4 steps after
    // them.
    const struct {
        const char* what;
        std::vector<Removal> removals;
        const char* then; // one action started on A after the removals, or null
        const char* steps;
        unsigned onA;
    } cases[] = {
        {"nothing taken out", {}, nullptr, "a1 b1 a2 c1 b2 a3 c2", 3},
        {"one action", {{Removal::One, A, "a2"}}, nullptr, "a1 b1 c1 b2 a3 c2", 2},
        {"by tag: the first of its target", {{Removal::ByTag, A, nullptr}}, nullptr, "a1 b1 c1 b2 a3 c2", 2},
        {"all of one target", {{Removal::All, B, nullptr}}, nullptr, "a1 a2 c1 a3 c2", 3},
        {"the last one, then one more", {{Removal::One, C, "c2"}}, "a4", "a1 b1 a2 c1 b2 a3 a4", 4},
        {"most of them, then one more",
         {{Removal::One, A, "a1"},
          {Removal::All, B, nullptr},
          {Removal::One, C, "c1"},
          {Removal::ByTag, A, nullptr}},
         "a4",
         "a3 c2 a4",
         2},
    };
    // Every case works on three fresh nodes and removes them with cleanup at the end, so the
    // manager is empty again when the next case checks its total size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* targets[] = {addNode(), addNode(), addNode()};
        std::string log;
        std::map<std::string, Action*> byName;
        for (const auto& a : added)
            byName[a.name] = targets[a.on]->runAction(NamedAction::create(a.name, &log, a.tag));
        for (const Removal& r : c.removals) {
            if (r.how == Removal::One) targets[r.on]->stopAction(byName[r.name]);
            // Takes out one action only, the earliest added with the tag: with a2 and a3 both
            // tagged 5, a2 goes and a3 stays.
            if (r.how == Removal::ByTag) targets[r.on]->stopActionByTag(5);
            if (r.how == Removal::All) targets[r.on]->stopAllActions();
        }
        // Shares tag 5 with a2 and a3, so the lookup further down also proves that a later action
        // does not hide an earlier one.
        if (c.then) targets[A]->runAction(NamedAction::create(c.then, &log, 5));
        run(1);
        EXPECT_EQ(log, c.steps);
        log.clear();
        run(1);
        EXPECT_EQ(log, c.steps) << "the next frame";
        EXPECT_EQ(targets[A]->numberOfRunningActions(), c.onA);
        EXPECT_EQ(am().numberOfRunningActions(targets[A]), c.onA);
        // Names are separated by single spaces, so the number of actions is the spaces plus one:
        // "a3 c2 a4" has two spaces and three actions.
        EXPECT_EQ(am().size(),
                  static_cast<std::size_t>(std::count(c.steps, c.steps + std::strlen(c.steps), ' ') + 1));
        // Of several with one tag, the first added is the one found.
        const Action* tagged = am().getActionByTag(5, targets[A]);
        // a2 was added before a3, so it is the expected match wherever it survived; no case
        // removes both.
        const std::string first = std::string(c.steps).find("a2") != std::string::npos ? "a2" : "a3";
        EXPECT_EQ(tagged, byName[first]);
        for (Node* t : targets) t->removeFromParent(true);
    }
}

// An action object runs on one target at a time, whichever asks.
TEST_F(ActionManagerTest, ARunningActionIsNotStartedOnAnotherTarget) {
    ProbeAction* probe = ProbeAction::create(1);
    Node* other = addNode();
    node->runAction(probe);
    other->runAction(probe);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->target(), node);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_EQ(am().size(), 1u);
    // Stopping frees the action for another target, and the second start is then accepted.
    node->stopAction(probe);
    other->runAction(probe);
    EXPECT_EQ(probe->starts, 2);
    EXPECT_EQ(probe->target(), other);
}

// A manager tells its own actions by their entries, not by the entry
// number alone, which another manager's action may share.
TEST_F(ActionManagerTest, AnActionRunningInAnotherManagerIsLeftAlone) {
    ActionManager other;
    ProbeAction* here = ProbeAction::create(1);
    ProbeAction* there = ProbeAction::create(1);
    // With both managers empty, `here` and `there` are each the first action their manager
    // receives, which is when entry numbers are most likely to coincide.
    ASSERT_EQ(am().size(), 0u);
    node->runAction(here);
    other.addAction(there, Node::create());
    // Must do nothing: `there` belongs to `other`, and removing by number alone could take out
    // `here` instead.
    am().removeAction(there);
    EXPECT_EQ(am().size(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(here->stops, 0);
    EXPECT_EQ(there->stops, 0);
    // Being in use by any manager is enough to be refused, so `starts` stays at 1 until `other`
    // gives the action up.
    node->runAction(there);
    EXPECT_EQ(there->starts, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    other.removeAction(there);
    EXPECT_EQ(there->stops, 1);
    EXPECT_EQ(other.size(), 0u);
    node->runAction(there);
    EXPECT_EQ(there->starts, 2);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
}

TEST_F(ActionManagerTest, FinishedOrRemovedActionsAreStoppedOnce) {
    ProbeAction* finishing = ProbeAction::create(0.1);
    ProbeAction* removed = ProbeAction::create(1);
    // Both are inspected after the manager has let them go, so the test needs its own hold on
    // them.
    finishing->retain();
    removed->retain();
    node->runAction(finishing);
    node->runAction(removed);
    EXPECT_EQ(finishing->starts, 1);
    // Six frames of 1/60 s make up the 0.1 s duration, so the action finishes here and its last
    // progress must be exactly 1.
    run(6);
    EXPECT_EQ(finishing->stops, 1);
    EXPECT_EQ(finishing->last, 1.f);
    EXPECT_EQ(removed->stops, 0);
    node->stopAction(removed);
    EXPECT_EQ(removed->stops, 1);
    EXPECT_EQ(removed->target(), nullptr);
    // Taken after the removal, so any update during the next five frames would show as a
    // difference.
    const int updates = removed->updates;
    run(5);
    EXPECT_EQ(removed->updates, updates);
    EXPECT_EQ(finishing->stops, 1);

    // A finished action can run again from the start.
    node->runAction(finishing);
    EXPECT_EQ(finishing->starts, 2);
    run(3);
    EXPECT_NEAR(finishing->last, 0.5f, 1e-5f);
    finishing->release();
    removed->release();
}

TEST_F(ActionManagerTest, ActionsAddedInAFrameFirstStepInTheNext) {
    // Between frames: the next frame is its first step.
    node->runAction(MoveBy::create(1, {60, 0}));
    run(1);
    EXPECT_EQ(node->x(), 1.f);

    // From a call-back in frame f: on a node stepped later in the same pass,
    // it still waits for frame f + 1.
    Node* starter = addNode();
    Node* late = addNode();
    late->runAction(DelayTime::create(10)); // late's entry is after starter's
    // The move joins while the pass is under way: it counts at once, making two with the delay,
    // but `x` stays 0 until the next frame.
    starter->runAction(CallFunc::create([late] { late->runAction(MoveBy::create(1, {60, 0})); }));
    run(1);
    EXPECT_EQ(late->x(), 0.f);
    EXPECT_EQ(late->numberOfRunningActions(), 2u);
    run(1);
    EXPECT_EQ(late->x(), 1.f);

    // From a timer, which fires before the frame's action pass.
    Node* timed = addNode();
    timed->scheduleOnce([timed](float) { timed->runAction(MoveBy::create(1, {60, 0})); }, "start", 0.f);
    run(1);
    ASSERT_EQ(timed->numberOfRunningActions(), 1u);
    EXPECT_EQ(timed->x(), 0.f);
    run(1);
    EXPECT_EQ(timed->x(), 1.f);
}

TEST_F(ActionManagerTest, CallBacksMayStopTheirOwnAction) {
    node->runAction(
        Sequence::create({CallFunc::create([this] { node->stopAllActions(); }), MoveBy::create(1, {60, 0})}));
    run(5);
    EXPECT_EQ(node->x(), 0.f) << "nothing after the call-back runs";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    int fires = 0;
    Node* ticker = addNode();
    // Declared before it is assigned because the call-back captures it by reference and needs the
    // pointer to the very action that contains it.
    RepeatForever* forever = nullptr;
    forever = RepeatForever::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                                          if (++fires == 3) ticker->stopAction(forever);
                                                      })}));
    ticker->runAction(forever);
    // One second has room for about ten 0.1 s rounds, so stopping at three fires can only come
    // from the call-back.
    run(60);
    EXPECT_EQ(fires, 3);
    EXPECT_EQ(ticker->numberOfRunningActions(), 0u);
    EXPECT_EQ(am().size(), 0u);

    // An instant that stops itself is done as well: it must leave once.
    node->runAction(DelayTime::create(1));
    CallFunc* self = nullptr;
    // The action is removed by its own call-back in the same step in which it finishes. A second
    // removal would upset the count, which must still show the one delay.
    self = CallFunc::create([&] { node->stopAction(self); });
    node->runAction(self);
    run(1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(am().numberOfRunningActions(node), 1u);
}

TEST_F(ActionManagerTest, CallBackMayRestartTheSequenceHoldingIt) {
    // The call-back stops and re-runs the very sequence it sits in; the pass
    // that was under way must end there, and the re-run start next frame.
    std::vector<std::uint64_t> calls;
    Sequence* seq = nullptr;
    // The move takes 15 frames. The fixture has already run one frame, so the call-back comes in
    // frame 15; each re-run first steps in the following frame, which gives 30 and 45. Three
    // rounds of 10 units end at 30.
    seq = Sequence::create({MoveBy::create(0.25, {10, 0}), CallFunc::create([&] {
                                calls.push_back(engine->frameCount() - 1);
                                if (calls.size() < 3) {
                                    // The sequence is still executing when it is stopped, and
                                    // `seq` must remain usable for the next line.
                                    node->stopAllActions();
                                    node->runAction(seq);
                                }
                            })});
    node->runAction(seq);
    run(60);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{15, 30, 45}));
    EXPECT_EQ(node->x(), 30.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetsDoNotAdvance) {
    node->runAction(MoveBy::create(1, {60, 0}));
    node->pauseSchedulerAndActions();
    run(30);
    EXPECT_EQ(node->x(), 0.f);
    node->resumeSchedulerAndActions();
    run(30);
    EXPECT_EQ(node->x(), 30.f);

    engine->pause();
    run(30);
    EXPECT_EQ(node->x(), 30.f);
    engine->resume();
    run(30);
    EXPECT_EQ(node->x(), 60.f);

    Node* offStage = Node::create(); // never entered the running scene
    // Without a parent to hold it, the node would otherwise depend on its action alone; the stop
    // and the release below undo both holds.
    offStage->retain();
    offStage->runAction(MoveBy::create(1, {60, 0}));
    run(30);
    EXPECT_EQ(offStage->x(), 0.f);
    EXPECT_EQ(offStage->numberOfRunningActions(), 1u);
    offStage->stopAllActions();
    offStage->release();
}

TEST_F(ActionManagerTest, RunningActionKeepsItsTargetAlive) {
    int live = 0;
    Tracked* t = Tracked::create(&live);
    scene->addChild(t);
    t->runAction(MoveBy::create(1, {60, 0}));
    run(10);
    t->removeFromParent(false); // no cleanup: the action stays
    run(10);
    ASSERT_EQ(live, 1);
    // The scene has given up its reference, so the single one left is the action's.
    EXPECT_EQ(t->refCount(), 1u) << "held by its running action only";
    EXPECT_EQ(t->numberOfRunningActions(), 1u);
    EXPECT_EQ(t->x(), 10.f) << "off the stage it does not advance";
    t->stopAllActions();
    EXPECT_EQ(live, 1) << "let go at the end of the frame, not inside the call";
    run(1);
    EXPECT_EQ(live, 0);
}

TEST_F(ActionManagerTest, RemovalWithCleanupStopsActions) {
    int live = 0;
    Tracked* t = Tracked::create(&live);
    scene->addChild(t);
    Node* child = Node::create();
    t->addChild(child);
    ProbeAction* probe = ProbeAction::create(1);
    // Keeps the probe readable after the cleanup has taken it out of the manager.
    probe->retain();
    t->runAction(probe);
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    run(10);
    t->removeFromParent(true);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(am().size(), 0u) << "the child's actions go too";
    // Destruction is checked only after a frame has passed, since stopped actions let go of their
    // targets at the end of the frame.
    run(1);
    EXPECT_EQ(live, 0);
    probe->release();
}

TEST_F(ActionManagerTest, ReplacingTheSceneDropsItsActions) {
    int live = 0;
    Tracked* t = Tracked::create(&live);
    scene->addChild(t);
    t->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    engine->replaceScene(Scene::create());
    run(2);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(am().size(), 0u);
}

TEST_F(ActionManagerTest, NodesOutsideTheNextSceneLoseTheirActionsWhenTheSceneGoes) {
    // Never added, and taken out without cleanup: both would otherwise be
    // held by their actions for good. A node already in the incoming scene
    // keeps its action.
    int live = 0;
    Tracked* never = Tracked::create(&live);
    // Nothing but this action holds the node, as it is neither retained nor given a parent.
    never->runAction(MoveBy::create(1, {60, 0}));
    Tracked* takenOut = Tracked::create(&live);
    scene->addChild(takenOut);
    takenOut->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    run(5);
    takenOut->removeFromParent(false);
    run(5);
    ASSERT_EQ(live, 2);

    Scene* next = Scene::create();
    Node* waiting = Node::create();
    next->addChild(waiting);
    // The node's scene is not running yet, so the action is registered now but advances only after
    // the switch.
    waiting->runAction(MoveBy::create(1, {60, 0}));
    engine->replaceScene(next);
    run(2);
    EXPECT_EQ(live, 0);
    // The one action left is the one on `waiting`; those of the other two nodes are gone, and the
    // nodes with them.
    EXPECT_EQ(am().size(), 1u);
    EXPECT_EQ(waiting->numberOfRunningActions(), 1u);
    EXPECT_GT(waiting->x(), 0.f) << "it runs in the new scene";
}

} // namespace
} // namespace eng::test

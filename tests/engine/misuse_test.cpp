// A caller's mistake at the engine's public calls: refused, said once in the
// log with what to do instead, and the engine left as it was (the node tree,
// the handler lists, the timers and actions, the scene and design frame).
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Notifications.h"
#include "support/EngineFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// A handler that forgot to name what keeps it alive.
class Ownerless : public TargetedTouchHandler, public BackKeyHandler {
  public:
    bool touchBegan(Touch*) override { return false; }
    // A null owner is the mistake this class exists to make, here for touches and below for the
    // back key. The handler itself does nothing.
    Ref* touchOwner() override { return nullptr; }
    void backKeyPressed() override {}
    Ref* backKeyOwner() override { return nullptr; }
};

// The small world every case misuses: a scene with a branch (tags 1 > 2), a
// loose node outside the tree (tag 3), a targeted layer (4) that also hears
// the back key, a multi-touch layer (5) and a layer with no input (6); a
// timer and an action on the branch.
struct World {
    Scene* scene;
    Node* branch;
    Node* leaf;
    // Has no parent to keep it alive, so the fixture retains it in SetUp() and releases it in
    // TearDown().
    Node* loose;
    Layer* targeted;
    Layer* multi;
    Layer* quiet;
    // Already running on the branch, which is what makes running it on another node a misuse.
    Action* moving;
    Ownerless ownerless;
};

// One row of the table below: a mistake, and a piece of the advice its log line must contain.
struct MisuseCase {
    const char* name;
    // Called three times on the same world, so it has to be repeatable and must leave nothing
    // behind that changes the next round.
    std::function<void(World&)> misuse;
    const char* hint; // a piece of what the log line says to do instead
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.name;
}

// Stands in where a call needs a real function, so that the call is refused for its other
// argument.
void noop() {}

// The names also become test names once everything but letters and digits is dropped, so they must
// stay distinct after that.
const MisuseCase kCases[] = {
    // --- the tree
    {"add a null child", [](World& w) { w.scene->addChild(nullptr); }, "create the node"},
    {"add a child that has a parent", [](World& w) { w.scene->addChild(w.leaf); }, "removeFromParent()"},
    {"add a node under itself", [](World& w) { w.leaf->addChild(w.leaf); }, "outside its own subtree"},
    {"add an ancestor under its descendant", [](World& w) { w.leaf->addChild(w.branch); },
     "outside its own subtree"},
    {"add the root under its descendant", [](World& w) { w.leaf->addChild(w.scene); },
     "outside its own subtree"},
    {"remove a node that is not a child", [](World& w) { w.branch->removeChild(w.targeted); },
     "removeFromParent()"},
    {"remove a null child", [](World& w) { w.branch->removeChild(nullptr); }, "removeFromParent()"},
    {"reorder a node that is not a child", [](World& w) { w.scene->reorderChild(w.leaf, 7); }, "setZOrder()"},
    // --- actions and timers
    {"run a null action", [](World& w) { w.leaf->runAction(nullptr); }, "create the action"},
    {"run an action that is running", [](World& w) { w.loose->runAction(w.moving); }, "clone()"},
    {"schedule a null function",
     [](World& w) { w.leaf->scheduleOnce(static_cast<FreeFunction>(nullptr), 1.f); }, "pass the function"},
    {"schedule a null callable", [](World& w) { w.leaf->schedule(Scheduler::Callback{}, "k", 1.f, 0, 0.f); },
     "the function to run"},
    {"schedule on a null target",
     [](World&) {
         Engine::get().scheduler().schedule(
             nullptr, {noop}, [](float) {}, 1.0, 0, 0.0);
     },
     "through the node"},
    {"schedule updates of a null target",
     [](World&) { Engine::get().scheduler().scheduleUpdate(nullptr, 0); }, "on the node to update"},
    // --- touch handlers
    {"add a null targeted handler",
     [](World&) { Engine::get().touchDispatcher().addTargeted(nullptr, 0, true); }, "pass the layer"},
    {"add a null multi-touch handler", [](World&) { Engine::get().touchDispatcher().addMulti(nullptr, 0); },
     "pass the layer"},
    {"add a targeted handler twice",
     [](World& w) { Engine::get().touchDispatcher().addTargeted(w.targeted, -5, false); }, "remove it first"},
    {"add a multi-touch handler twice",
     [](World& w) { Engine::get().touchDispatcher().addMulti(w.multi, 3); }, "remove it first"},
    {"add a handler with no owner",
     [](World& w) { Engine::get().touchDispatcher().addTargeted(&w.ownerless, 0, true); }, "touchOwner()"},
    {"remove a targeted handler never added",
     [](World& w) { Engine::get().touchDispatcher().remove(static_cast<TargetedTouchHandler*>(w.quiet)); },
     "isRegistered()"},
    {"remove a multi-touch handler never added",
     [](World& w) { Engine::get().touchDispatcher().remove(static_cast<MultiTouchHandler*>(w.targeted)); },
     "isRegistered()"},
    {"dispatch touches from inside a dispatch",
     [](World&) {
         // The touch reaches Redispatcher::touchBegan during this frame, and that handler makes
         // the forbidden inner dispatch.
         Engine& e = Engine::get();
         e.touchDown(0, 10, 10);
         // Lifts the finger again, because the case runs three times and each round has to start
         // with a new press.
         e.touchUp(0, 10, 10);
         e.frame();
     },
     "Engine::touchDown"},
    // --- back-key handlers
    {"add a null back-key handler", [](World&) { Engine::get().backKeyDispatcher().add(nullptr); },
     "backKeyOwner()"},
    {"add a back-key handler with no owner",
     [](World& w) { Engine::get().backKeyDispatcher().add(&w.ownerless); }, "backKeyOwner()"},
    {"add a back-key handler twice", [](World& w) { Engine::get().backKeyDispatcher().add(w.targeted); },
     "hears the key once"},
    {"remove a back-key handler never added",
     [](World& w) { Engine::get().backKeyDispatcher().remove(w.quiet); }, "isRegistered()"},
    {"dispatch the back key from inside a dispatch",
     [](World&) {
         // Leads to Redispatcher::backKeyPressed, which dispatches the back key a second time from
         // inside the first.
         Engine::get().backKey();
         Engine::get().frame();
     },
     "Engine::backKey()"},
    // --- the engine
    {"replace the scene with null", [](World&) { Engine::get().replaceScene(nullptr); },
     "the running one stays"},
    {"set an empty design resolution",
     [](World&) { Engine::get().setDesignResolution(0, 768, ResolutionPolicy::ExactFit); }, "above 0"},
    {"observe a notification with no callback",
     [](World& w) { Engine::get().notifications().add("event_come_to_foreground", w.leaf, nullptr); },
     "no callback"},
};

// Everything a misuse could disturb, as one comparable text.
std::string tree(const Node* n) {
    // Writes tag, z order, running actions and timers, then the children in brackets. The branch
    // with its one timer, one action and one leaf reads "1z1a1t1(2z2a0t0() )".
    std::string s = std::to_string(n->tag()) + "z" + std::to_string(n->zOrder()) + "a" +
                    std::to_string(n->numberOfRunningActions()) + "t" +
                    std::to_string(Engine::get().scheduler().timersOf(n).size()) + "(";
    // Children are written in their stored order, so a changed order shows up as well as an added
    // or lost node.
    for (const Node* c : n->children()) s += tree(c) + " ";
    return s + ")";
}

// Joins the scene's tree with the engine's own counts and flags, so that one string comparison
// covers them all. The loose node is written separately because the walk from the scene does not
// reach it.
std::string state(const World& w) {
    Engine& e = Engine::get();
    auto& touch = e.touchDispatcher();
    auto& back = e.backKeyDispatcher();
    const Size win = e.winSize();
    return tree(w.scene) + " loose " + tree(w.loose) + " running " +
           std::to_string(e.runningScene() == w.scene) + " pending " +
           std::to_string(e.pendingScene() != nullptr) + " win " + std::to_string(win.width) + "x" +
           std::to_string(win.height) + " handlers " + std::to_string(touch.handlerCount()) + "/" +
           std::to_string(back.handlerCount()) + " targeted " +
           std::to_string(touch.isRegistered(static_cast<TargetedTouchHandler*>(w.targeted))) + " multi " +
           std::to_string(touch.isRegistered(static_cast<MultiTouchHandler*>(w.multi))) + " timers " +
           std::to_string(e.scheduler().timerCount()) + " actions " +
           std::to_string(e.actionManager().size()) + " observers " +
           std::to_string(e.notifications().observerCount());
}

// A layer whose touch and back-key handlers dispatch again from inside the
// dispatch, as a confused host callback might.
class Redispatcher : public Layer {
  public:
    // One-by-one mode, chosen before touch is turned on, makes this the targeted handler of the
    // world. Its tag 4 is the one the world's description gives it.
    static Redispatcher* create() {
        auto* r = new Redispatcher();
        r->init();
        r->setTouchMode(TouchMode::OneByOne);
        r->setTouchEnabled(true);
        r->setBackKeyEnabled(true);
        r->setTag(4);
        r->autorelease();
        return r;
    }
    bool touchBegan(Touch* t) override {
        TouchSet one{t};
        // The inner dispatch has to be refused: if it went through, it would call this method
        // again with the same touch, without end.
        Engine::get().touchDispatcher().dispatch(TouchPhase::Began, one);
        return true;
    }
    void backKeyPressed() override { Engine::get().backKeyDispatcher().dispatch(); }
};

// Builds the world afresh for each test and collects the log lines. The scene is already running
// when a test body starts, so a snapshot taken there shows a settled engine.
class MisuseTest : public EngineFixture, public ::testing::WithParamInterface<MisuseCase> {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->setFrameSize(2048, 1152);
        // A mistake is logged only the first time, and that memory outlasts a test. Without the
        // reset, a mistake already made in an earlier test would log nothing here.
        resetMisuse();
        // The line arrives as a view, so it is copied into a string that can be kept after the
        // call.
        setLogSink([this](std::string_view line) { logged.emplace_back(line); });
        w.scene = Scene::create();
        w.branch = Node::create();
        w.branch->setTag(1);
        w.leaf = Node::create();
        w.leaf->setTag(2);
        w.loose = Node::create();
        w.loose->setTag(3);
        w.loose->retain();
        w.targeted = Redispatcher::create();
        w.multi = Layer::create();
        w.multi->setTag(5);
        w.multi->setTouchEnabled(true);
        // Touch and back key are never turned on for this layer, so removing it from a dispatcher
        // is removing a handler that was never added.
        w.quiet = Layer::create();
        w.quiet->setTag(6);
        w.scene->addChild(w.branch, 1);
        w.branch->addChild(w.leaf, 2);
        for (Layer* l : {w.targeted, w.multi, w.quiet}) w.scene->addChild(l);
        // This timer and the action below last 100 seconds, far beyond the few frames a test runs,
        // so neither ends or fires by itself and changes the snapshot.
        w.branch->schedule([](float) {}, "tick", 100.f, kRepeatForever, 0.f);
        // runAction() returns the action, which is kept so that a case can try to run it a second
        // time.
        w.moving = w.branch->runAction(MoveBy::create(100.0, {10, 0}));
        engine->runWithScene(w.scene);
        // Lets the scene enter before any snapshot is taken. Otherwise the change from pending to
        // running would look like damage done by the first misuse.
        run(1);
    }
    void TearDown() override {
        // The sink writes to this fixture's logged, so it is removed before the fixture goes away.
        setLogSink(nullptr);
        // Gives back the reference taken in SetUp(), while the engine is still there, and leaves
        // the base teardown for last.
        w.loose->release();
        EngineFixture::TearDown();
    }
    World w;
    std::vector<std::string> logged;
};

// Makes the same mistake three times, with a frame after each, and wants the same state every time
// and one log line in total.
TEST_P(MisuseTest, IsRefusedSaidOnceAndChangesNothing) {
    const MisuseCase& c = GetParam();
    const std::string before = state(w);
    for (int i = 0; i < 3; ++i) {
        c.misuse(w);
        // Some effects wait for the next frame, such as a scene change, so the state is compared
        // only after one has run.
        run(1);
        EXPECT_EQ(state(w), before) << "after misuse " << i + 1;
    }
    // Fatal on purpose, because the lines below read logged[0].
    ASSERT_EQ(logged.size(), 1u) << "one line for three misuses";
    // rfind() with position 0 can match only at the very start, so this checks that the line
    // begins with the prefix.
    EXPECT_EQ(logged[0].rfind("misuse: ", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find(c.hint), std::string::npos) << logged[0];
}

// GoogleTest takes only letters, digits and underscores in a test name, so "add a null child"
// becomes "addanullchild".
std::string caseName(const ::testing::TestParamInfo<MisuseCase>& info) {
    std::string n;
    for (const char* ch = info.param.name; *ch; ++ch)
        if (std::isalnum(static_cast<unsigned char>(*ch))) n += *ch;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Calls, MisuseTest, ::testing::ValuesIn(kCases), caseName);

// Uses the same world without a parameter, so GetParam() must not be called here.
TEST_F(MisuseTest, DifferentMistakesAreEachSaid) {
    w.scene->addChild(nullptr);
    w.scene->addChild(w.leaf);
    w.scene->addChild(nullptr);
    // Three calls but two kinds of mistake: the second null child repeats the first and adds no
    // line.
    EXPECT_EQ(logged.size(), 2u);
}

// Uses no fixture, because the point is that no engine has been created when the node's calls are
// made.
TEST(MisuseWithoutEngine, SchedulingAndActionsSayTheEngineIsMissing) {
    resetMisuse();
    std::vector<std::string> logged;
    setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    Node* n = Node::create();
    // Two rounds of three calls give three lines, as the second round only repeats mistakes
    // already logged.
    for (int i = 0; i < 2; ++i) {
        n->scheduleOnce(noop, 1.f);
        n->runAction(MoveBy::create(1.0, {1, 0}));
        n->scheduleUpdate();
    }
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // The sink refers to the local logged, so it is removed before that vector goes out of scope,
    // and nothing logged by the drain below is counted.
    setLogSink(nullptr);
    // No frame runs here to empty the pool, so the node and the refused actions are let go by
    // hand.
    AutoreleasePool::drain();
    ASSERT_EQ(logged.size(), 3u);
    for (const std::string& line : logged)
        EXPECT_NE(line.find("Engine::create()"), std::string::npos) << line;
}

} // namespace
} // namespace eng::test

// Touch routing: priorities, swallowing, equal priority, claims, deferred
// registration, cancel, many fingers, view-to-world conversion; handlers
// added and removed during a dispatch, for touches and back keys alike.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

namespace eng::test {
namespace {

// Drives an engine with made-up touches and back keys and checks which layers hear them, in what
// order. Layers append short tokens to the shared gLog, and a test sends input, runs a frame and
// compares the whole string, so a missing, extra or misplaced call shows up alike. TouchTest uses
// Recorder layers for single scenarios. PassTest repeats one table of mid-pass changes for three
// kinds of input, through InputProbe layers that change the set of listeners while they are being
// asked.
std::string gLog;

// A layer that logs what it receives as "<name><event>".
class Recorder : public Layer {
  public:
    // Touch is enabled last, once mode, priority and swallowing hold their final values. The
    // caller gets a pointer it does not own and must hand the layer to a parent to keep it.
    static Recorder* create(const std::string& name, TouchMode mode, int priority, bool swallows,
                            bool claims) {
        auto* r = new Recorder();
        r->init();
        r->name_ = name;
        r->claims_ = claims;
        r->setTouchMode(mode);
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallows);
        r->setTouchEnabled(true);
        r->autorelease();
        return r;
    }
    // The token is logged before the hook runs, so whatever the hook triggers is logged after it.
    // The result decides whether this layer claims the touch.
    bool touchBegan(Touch*) override {
        gLog += name_ + "b ";
        if (onBegan) onBegan();
        return claims_;
    }
    // Lower-case letters mark the one-by-one callbacks and upper-case the all-at-once ones, so the
    // log also shows which interface was used.
    void touchMoved(Touch*) override { gLog += name_ + "m "; }
    void touchEnded(Touch*) override { gLog += name_ + "e "; }
    void touchCancelled(Touch*) override { gLog += name_ + "c "; }
    void touchesBegan(const TouchSet&) override { gLog += name_ + "B "; }
    void touchesMoved(const TouchSet&) override { gLog += name_ + "M "; }
    void touchesEnded(const TouchSet&) override { gLog += name_ + "E "; }
    void touchesCancelled(const TouchSet&) override { gLog += name_ + "C "; }
    // Runs at every touchBegan until the test clears it.
    std::function<void()> onBegan;

  private:
    std::string name_;
    bool claims_ = false;
};

class TouchTest : public EngineFixture {
  protected:
    // The base fixture goes first because the engine is used right after it. gLog is global and
    // would otherwise carry tokens over from the previous test.
    void SetUp() override {
        EngineFixture::SetUp();
        gLog.clear();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1);
    }
    // The scene keeps the layer alive; the returned pointer is only borrowed. The order of calls
    // matters where priorities are equal.
    Recorder* add(const std::string& n, TouchMode m, int prio, bool swallow, bool claims) {
        Recorder* r = Recorder::create(n, m, prio, swallow, claims);
        scene->addChild(r);
        return r;
    }
    // Down, a move of one unit and up are all sent before a single frame runs, so one tap covers a
    // touch's whole life.
    void tap(float x = 10, float y = 10) {
        engine->touchDown(0, x, y);
        engine->touchMove(0, x + 1, y);
        engine->touchUp(0, x + 1, y);
        run(1);
    }
    Scene* scene = nullptr;
};

// The multi layer has priority 0, between -5 and 5, yet comes last: priority orders the one-by-one
// layers among themselves and does not mix the two modes. The same order holds for began, moved
// and ended.
TEST_F(TouchTest, TargetedBeforeMultiLowerPriorityFirst) {
    add("multi", TouchMode::AllAtOnce, 0, false, false);
    add("late", TouchMode::OneByOne, 5, false, true);
    add("early", TouchMode::OneByOne, -5, false, true);
    tap();
    EXPECT_EQ(gLog, "earlyb lateb multiB earlym latem multiM earlye latee multiE ");
}

// Both layers claim without swallowing, so both are heard and only their order is tested.
TEST_F(TouchTest, EqualPriorityLatestRegisteredFirst) {
    add("first", TouchMode::OneByOne, 0, false, true);
    add("second", TouchMode::OneByOne, 0, false, true);
    engine->touchDown(0, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "secondb firstb ");
}

// The menu at -128 claims and swallows, so neither the layer at 10 nor the multi layer gets any
// phase of the tap.
TEST_F(TouchTest, SwallowedTouchReachesNoLaterHandler) {
    add("multi", TouchMode::AllAtOnce, 0, false, false);
    add("low", TouchMode::OneByOne, 10, true, true);
    add("menu", TouchMode::OneByOne, -128, true, true);
    tap();
    EXPECT_EQ(gLog, "menub menum menue ");
}

// Swallowing is on but the claim is refused. The touch therefore passes on, and picky hears
// nothing after its began.
TEST_F(TouchTest, UnclaimedTouchGetsNoMovesButStillReachesMulti) {
    add("multi", TouchMode::AllAtOnce, 0, false, false);
    add("picky", TouchMode::OneByOne, -1, true, false);
    tap();
    EXPECT_EQ(gLog, "pickyb multiB multiM multiE ");
}

// At priority -10 the new layer would come before a, so its absence from the first log shows that
// it had to wait. On the second touch it is asked first and swallows, which keeps a silent.
TEST_F(TouchTest, RegistrationDuringDispatchTakesEffectAfterIt) {
    Recorder* a = add("a", TouchMode::OneByOne, 0, false, true);
    a->onBegan = [&] { add("new", TouchMode::OneByOne, -10, true, true); };
    engine->touchDown(0, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "ab ");
    gLog.clear();
    a->onBegan = nullptr;
    // Finger 0 is still down, so a second finger is needed for a fresh began.
    engine->touchDown(1, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "newb ");
}

TEST_F(TouchTest, CancelGoesToTheClaimer) {
    add("multi", TouchMode::AllAtOnce, 0, false, false);
    add("t", TouchMode::OneByOne, 0, false, true);
    engine->touchDown(3, 1, 1);
    engine->touchCancel(3, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "tb multiB tc multiC ");
}

TEST_F(TouchTest, OddSequencesAreHarmless) {
    add("t", TouchMode::OneByOne, 0, false, true);
    engine->touchMove(9, 1, 1); // never went down
    engine->touchUp(9, 1, 1);
    engine->touchDown(1, 1, 1);
    engine->touchDown(1, 2, 2); // same finger again: the first is cancelled
    run(1);
    EXPECT_EQ(gLog, "tb tc tb ");
    // Finger 1 is still down, so these 38 make 39 in all. The count is expected to stop at
    // kMaxTouches, which must be no more than 39 for this check to hold.
    for (int id = 2; id < 40; ++id) engine->touchDown(id, 1, 1);
    run(1);
    EXPECT_EQ(engine->activeTouches(), Engine::kMaxTouches);
    // A touch that never ends survives a scene change without harm.
    engine->replaceScene(Scene::create());
    run(1);
    engine->touchMove(1, 5, 5);
    // Finger 1 went down before the flood and so holds one of the slots; lifting it frees exactly
    // one.
    engine->touchUp(1, 5, 5);
    run(1);
    EXPECT_EQ(engine->activeTouches(), Engine::kMaxTouches - 1);
}

TEST_F(TouchTest, LayerUnregistersWhenItLeavesAndWhenTouchIsTurnedOff) {
    Recorder* r = add("t", TouchMode::OneByOne, 0, false, true);
    // The cast picks which of the layer's handler interfaces is being asked about.
    EXPECT_TRUE(engine->touchDispatcher().isRegistered(static_cast<TargetedTouchHandler*>(r)));
    r->setTouchEnabled(false);
    EXPECT_FALSE(engine->touchDispatcher().isRegistered(static_cast<TargetedTouchHandler*>(r)));
    // Touch is turned on again so that the count of zero below comes from leaving the scene, not
    // from the flag.
    r->setTouchEnabled(true);
    scene->removeChild(r);
    EXPECT_EQ(engine->touchDispatcher().handlerCount(), 0u);
}

// Each axis has its own scale, 1920/1024 = 1.875 and 1080/768 = 1.40625, and y is flipped. The
// view point (960, 540) gives 960/1.875 = 512 and (1080 - 540)/1.40625 = 384.
TEST_F(TouchTest, ExactFitConversionAt1920x1080) {
    engine->setFrameSize(1920, 1080);
    EXPECT_EQ(engine->winSize(), Size(1024, 768));
    const Vec2 centre = engine->convertToGL({960, 540});
    EXPECT_FLOAT_EQ(centre.x, 512.f);
    EXPECT_FLOAT_EQ(centre.y, 384.f);
    const Vec2 topLeft = engine->convertToGL({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0.f);
    EXPECT_FLOAT_EQ(topLeft.y, 768.f);
    const Vec2 view = engine->convertToUI({1024, 0});
    EXPECT_FLOAT_EQ(view.x, 1920.f);
    EXPECT_FLOAT_EQ(view.y, 1080.f);
}

class BackCounter : public Layer {
  public:
    static BackCounter* create() {
        auto* b = new BackCounter();
        b->init();
        b->setBackKeyEnabled(true);
        b->autorelease();
        return b;
    }
    void backKeyPressed() override { ++presses; }
    int presses = 0;
};

// The count reaches 1 although the engine is paused, and stays there once the layer stops
// listening.
TEST_F(TouchTest, BackKeyReachesEnabledLayersAndIsDeliveredWhilePaused) {
    BackCounter* b = BackCounter::create();
    scene->addChild(b);
    engine->pause();
    engine->backKey();
    run(1);
    EXPECT_EQ(b->presses, 1);
    b->setBackKeyEnabled(false);
    engine->backKey();
    run(1);
    EXPECT_EQ(b->presses, 1);
}

// Handlers added or removed during a pass, one rule for every kind of
// input. Each probe logs "<name> " when asked; `a` is asked first, then `b`,
// then `c` when it is there (priorities 0, 5, 10; back keys in that order).
enum class Input { Targeted, Multi, BackKey };

// Funnels three kinds of input into asked(), so one table of expected logs serves them all.
class InputProbe : public Layer {
  public:
    static InputProbe* create(const std::string& name, Input kind, int priority) {
        auto* p = new InputProbe();
        p->init();
        p->name_ = name;
        p->kind_ = kind;
        // Back-key probes get the all-at-once mode too, but listen() never enables touch for them.
        p->setTouchMode(kind == Input::Targeted ? TouchMode::OneByOne : TouchMode::AllAtOnce);
        p->setSwallowsTouches(false);
        p->setTouchPriority(priority);
        // kind_ must be set before this call, because listen() chooses the input by it and the
        // default is Targeted.
        p->listen(true);
        p->autorelease();
        return p;
    }
    // Turns this probe's kind of input on or off.
    void listen(bool on) {
        if (kind_ == Input::BackKey)
            setBackKeyEnabled(on);
        else
            setTouchEnabled(on);
    }
    // Asks the dispatcher itself, so the answer reflects real registration rather than a flag on
    // the layer.
    bool listening() const {
        auto& e = Engine::get();
        switch (kind_) {
        case Input::Targeted:
            return e.touchDispatcher().isRegistered(static_cast<const TargetedTouchHandler*>(this));
        case Input::Multi:
            return e.touchDispatcher().isRegistered(static_cast<const MultiTouchHandler*>(this));
        case Input::BackKey:
            return e.backKeyDispatcher().isRegistered(this);
        }
        return false;
    }
    // Refusing the claim lets the touch go on to the next probe, and keeps moves and ends away.
    bool touchBegan(Touch*) override {
        asked();
        return false;
    }
    void touchesBegan(const TouchSet&) override { asked(); }
    void backKeyPressed() override { asked(); }
    // Runs at the first time this probe is asked, and not again.
    std::function<void()> once;

  private:
    void asked() {
        gLog += name_ + " ";
        // The hook is moved out before it is called, so it cannot run twice, and clearing or
        // replacing once from inside it does not destroy the function being run.
        if (once) std::exchange(once, nullptr)();
    }
    std::string name_;
    Input kind_ = Input::Targeted;
};

struct PassCase {
    const char* name;
    // What `a` does when first asked, given the scene and the three probes
    // (`c` is created but not listening unless the case says so).
    std::function<void(Scene*, InputProbe* a, InputProbe* b, InputProbe* c)> change;
    // The expected logs of the press during which the change happens and of the next one; gLog is
    // cleared between them.
    const char* firstPass;
    const char* secondPass;
    bool cListensAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

// Removals count at once, additions from the next pass. When a turns itself off, the first log is
// still "a b " because a was already asked, and the second is "b ".
const PassCase kPassCases[] = {
    {"a later handler removed is not asked in the pass",
     [](Scene*, InputProbe*, InputProbe* b, InputProbe*) { b->removeFromParent(); }, "a ", "a ", false},
    {"a later handler turned off is not asked in the pass",
     [](Scene*, InputProbe*, InputProbe* b, InputProbe*) { b->listen(false); }, "a ", "a ", false},
    {"the handler removing itself is asked no more, the rest are",
     [](Scene*, InputProbe* a, InputProbe*, InputProbe*) { a->listen(false); }, "a b ", "b ", false},
    {"an added handler waits for the next pass",
     [](Scene*, InputProbe*, InputProbe*, InputProbe* c) { c->listen(true); }, "a b ", "a b c ", true},
    {"a handler added and removed in one pass is never asked",
     [](Scene*, InputProbe*, InputProbe*, InputProbe* c) {
         // The pending addition must be dropped as well, or the second pass would log "a b c ".
         c->listen(true);
         c->listen(false);
     },
     "a b ", "a b ", false},
    {"a handler removed and added again in one pass waits for the next",
     [](Scene*, InputProbe*, InputProbe* b, InputProbe*) {
         // Coming back counts as a new addition, so b sits out this pass although it was listening
         // when the pass began.
         b->listen(false);
         b->listen(true);
     },
     "a ", "a b ", false},
};

class PassTest : public TouchTest, public ::testing::WithParamInterface<std::tuple<Input, PassCase>> {
  protected:
    // Touches are never lifted here, so each press takes a new finger; reusing one would first
    // cancel the touch still held.
    void press() {
        if (std::get<0>(GetParam()) == Input::BackKey)
            engine->backKey();
        else
            engine->touchDown(finger_++, 10, 10);
        run(1);
    }

  private:
    int finger_ = 0;
};

TEST_P(PassTest, ChangesDuringThePassFollowOneRule) {
    const auto& [kind, c] = GetParam();
    engine->setFrameSize(2048, 1152);
    auto* pa = InputProbe::create("a", kind, 0);
    auto* pb = InputProbe::create("b", kind, 5);
    auto* pc = InputProbe::create("c", kind, 10);
    pc->listen(false);
    // The order of adding is a, b, c, the order in which back keys are expected to arrive.
    for (InputProbe* p : {pa, pb, pc}) scene->addChild(p);
    pa->once = [&, s = scene] { c.change(s, pa, pb, pc); };
    press();
    EXPECT_EQ(gLog, c.firstPass);
    gLog.clear();
    press();
    EXPECT_EQ(gLog, c.secondPass);
    EXPECT_EQ(pc->listening(), c.cListensAfter);
}

// GoogleTest requires unique names without spaces or punctuation. The kinds array is indexed by
// the enum value, so it must follow the order of Input. Input::Multi with "an added handler waits
// for the next pass" becomes "Multianaddedhandlerwaitsforthenextpass".
std::string passCaseName(const ::testing::TestParamInfo<PassTest::ParamType>& info) {
    static const char* const kinds[] = {"Targeted", "Multi", "BackKey"};
    std::string n = kinds[static_cast<int>(std::get<0>(info.param))];
    for (const char* ch = std::get<1>(info.param).name; *ch; ++ch)
        if (std::isalnum(static_cast<unsigned char>(*ch))) n += *ch;
    return n;
}

// Three kinds of input times six cases make 18 tests.
INSTANTIATE_TEST_SUITE_P(Inputs, PassTest,
                         ::testing::Combine(::testing::Values(Input::Targeted, Input::Multi, Input::BackKey),
                                            ::testing::ValuesIn(kPassCases)),
                         passCaseName);

TEST_F(TouchTest, AHandlerRemovedDuringThePassOutlivesIt) {
    // The killer takes the victim out of the tree mid-pass: the victim's last
    // reference is the dispatcher's, let go only when the pass is over.
    Recorder* victim = add("v", TouchMode::OneByOne, 5, false, true);
    // Priority 0 puts the killer ahead of the victim at 5, so the victim is gone before its turn.
    Recorder* killer = add("k", TouchMode::OneByOne, 0, false, true);
    killer->onBegan = [&] { scene->removeChild(victim); };
    engine->touchDown(0, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "kb ");
    EXPECT_EQ(engine->touchDispatcher().handlerCount(), 1u);
    gLog.clear();
    // The killer claimed the touch and still gets its end, while the victim, never asked, gets
    // nothing.
    engine->touchUp(0, 1, 1);
    run(1);
    EXPECT_EQ(gLog, "ke ");
}

} // namespace
} // namespace eng::test

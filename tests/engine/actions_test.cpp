// Concrete actions at chosen frames: interval actions, easing curves,
// sequences handing on the rest of a frame, spawns, repeats, frame
// animation and following a node. Every action here starts between frames,
// so its first step is the next frame and step k happens in frame 1 + k.
#include "engine/actions/Actions.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Counts live instances, so a test sees exactly when a node is freed.
class Tracked : public Node {
  public:
    // autorelease() gives the creator's reference to the pool, so the node lives on only while
    // something holds it, such as a parent or a Follow. The counter goes up in the constructor and
    // down in the destructor, so it reads as the number of instances alive.
    static Tracked* create(int* live) {
        auto* n = new Tracked(live);
        n->autorelease();
        return n;
    }
    ~Tracked() override { --*live_; }
    void ping() { ++pings; }
    int pings = 0;

  private:
    explicit Tracked(int* live) : live_(live) { ++*live_; }
    int* live_;
};

class ActionsTest : public EngineFixture {
  protected:
    // The node is added after the frame in which the scene enters, so it joins a scene that is
    // already live. frameCount() is 1 by then, which makes step() 0 when a test body begins.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1); // frame 1: the scene enters
        node = addNode();
    }
    // The scene holds the node as its child, so the raw pointer stays good until the node is
    // removed. Expected values below count on a new node's defaults: position 0, 0, scale 1,
    // rotation 0 and opacity 255.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Steps since SetUp: an action run right after it is on step k in frame 1 + k.
    std::uint64_t step() const { return engine->frameCount() - 1; }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// --- interval actions ---------------------------------------------------------

struct IntervalCase {
    const char* name;
    // Sets the start value before the action runs; an empty body leaves the node at its defaults.
    std::function<void(Node*)> prepare;
    // A factory and not a ready action, so each one is made just before it runs and no
    // autoreleased object has to last through the frames of earlier cases.
    std::function<Action*()> make; // lasts 1 s
    std::function<float(const Node*)> probe;
    // Steps must ascend: the test walks this list with one cursor, and an entry whose step has
    // already passed would block the ones after it from being compared.
    std::vector<std::pair<int, float>> expected; // step -> probed value
};

TEST_F(ActionsTest, IntervalActionsAtChosenSteps) {
    const auto x = [](const Node* n) { return n->x(); };
    const auto y = [](const Node* n) { return n->y(); };
    const auto rot = [](const Node* n) { return n->rotation(); };
    // Opacity is a whole number. Fade-to from 255 to 100 is at 177.5 halfway, and the expected 178
    // shows that it is rounded, not cut off.
    const auto opa = [](const Node* n) { return static_cast<float>(n->opacity()); };
    // The rotate-to cases pin the choice of the shorter way round. From 350 to 10 it is +20, so
    // the angle runs to 370 and not back to 10; from 0 to 270 it is -90. A start of 750 is first
    // brought down to 30, and from there to -90 it is -120: -30 halfway, -90 at the end.
    const std::vector<IntervalCase> cases = {
        {"move-to",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             // Linear in time: step 15 of 60 gives 100 * 15 / 60 = 25, and step 59 gives 98.333,
             // so the target is not reached early.
             return MoveTo::create(1, {100, 50});
         },
         x,
         {{15, 25}, {30, 50}, {59, 98.333f}, {60, 100}}},
        {"move-by",
         [](Node* n) { n->setPosition(10, 10); },
         [] {
             // Relative to the start: y goes from 10 by -20, so it is 0 halfway and -10 at the
             // end.
             return MoveBy::create(1, {40, -20});
         },
         y,
         {{30, 0}, {60, -10}}},
        {"scale-to uniform",
         [](Node*) {},
         [] { return ScaleTo::create(1, 2.f); },
         [](const Node* n) { return n->scaleX(); },
         {{30, 1.5f}, {60, 2}}},
        {"scale-to per axis",
         [](Node* n) { n->setScale(1, 0); },
         [] { return ScaleTo::create(1, 0.5f, 3.f); },
         [](const Node* n) { return n->scaleY(); },
         {{30, 1.5f}, {60, 3}}},
        {"rotate-by",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(1, -90); },
         rot,
         {{30, -15}, {60, -60}}},
        {"rotate-to through 360",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         rot,
         {{30, 360}, {60, 370}}},
        {"rotate-to turns back, not 270 on",
         [](Node*) {},
         [] { return RotateTo::create(1, 270); },
         rot,
         {{30, -45}, {60, -90}}},
        {"rotate-to from a wound-up start",
         [](Node* n) { n->setRotation(750); },
         [] { return RotateTo::create(1, -90); },
         rot,
         {{30, -30}, {60, -90}}},
        {"jump-by hops",
         [](Node*) {},
         [] {
             // Two hops in 60 steps put the tops at steps 15 and 45, each 40 high, and the
             // landings at steps 30 and 60.
             return JumpBy::create(1, {100, 0}, 40, 2);
         },
         y,
         {{15, 40}, {30, 0}, {45, 40}, {60, 0}}},
        {"jump-by moves on",
         [](Node*) {},
         [] {
             return JumpBy::create(1, {100, 0}, 40, 2);
         },
         x,
         {{30, 50}, {60, 100}}},
        {"jump-to",
         [](Node* n) { n->setPosition(10, 0); },
         [] {
             // The hop is added to the straight way to the target: halfway, y is 20 / 2 + 40 = 50,
             // and at the end only the 20 is left.
             return JumpTo::create(1, {100, 20}, 40, 1);
         },
         y,
         {{30, 50}, {60, 20}}},
        {"fade-out from current",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeOut::create(1); },
         opa,
         {{30, 100}, {60, 0}}},
        {"fade-in from current",
         [](Node* n) { n->setOpacity(55); },
         [] { return FadeIn::create(1); },
         opa,
         {{30, 155}, {60, 255}}},
        {"fade-to", [](Node*) {}, [] { return FadeTo::create(1, 100); }, opa, {{30, 178}, {60, 100}}},
        {"delay",
         [](Node* n) { n->setPosition(5, 5); },
         [] { return DelayTime::create(1); },
         x,
         {{30, 5}, {60, 5}}},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.prepare(n);
        n->runAction(c.make());
        // Index of the next expected entry. It moves on only after a comparison, so it also keeps
        // the lookup below from running past the end of the list.
        std::size_t next = 0;
        for (int s = 1; s <= 60; ++s) {
            run(1);
            // Done on the 60th step of 1/60 s, not one before.
            ASSERT_EQ(n->numberOfRunningActions(), s < 60 ? 1u : 0u) << "step " << s;
            if (next < c.expected.size() && c.expected[next].first == s) {
                EXPECT_NEAR(c.probe(n), c.expected[next].second, 0.01f) << "step " << s;
                ++next;
            }
        }
    }
}

// 0.7 s is 42 steps. Start plus difference need not give back 0.3f or 1.9f in float, so the exact
// comparison holds only if the last step lands on the target itself. Both parts of the spawn write
// the position, and both must end on the same value.
TEST_F(ActionsTest, EndValuesAreExact) {
    node->setPosition(0.1f, 0.7f);
    node->runAction(
        Spawn::create({MoveTo::create(0.7, {0.3f, 1.9f}), JumpTo::create(0.7, {0.3f, 1.9f}, 5, 3)}));
    run(42);
    EXPECT_EQ(node->position(), (Vec2{0.3f, 1.9f}));
}

// --- easing ---------------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::function<ActionEase*(FiniteTimeAction*)> wrap;
    int step; // of 60, so t = step / 60
    // Share of the way done at that step, which may lie below 0 or above 1 for the back curves.
    float expected;
};

using ActionEaseTest = ActionsTest;

TEST_F(ActionEaseTest, CurvesAtChosenTimes) {
    const auto in2 = [](FiniteTimeAction* a) { return EaseIn::create(a, 2); };
    const auto bounceOut = [](FiniteTimeAction* a) { return EaseBounceOut::create(a); };
    const auto backInOut = [](FiniteTimeAction* a) { return EaseBackInOut::create(a); };
    // Powers: "in 3" at t = 0.2 gives 0.2^3 = 0.008, while "out 2" takes the inverse power,
    // 0.25^(1/2) = 0.5. The four bounce-out steps each fall in a different arc of the curve. The
    // back-out value mirrors back-in, 1 - (-0.0876975), and the two outer back-in-out values add
    // up to 1 in the same way.
    const std::vector<EaseCase> cases = {
        {"in 2", in2, 30, 0.25f},
        {"in 3", [](FiniteTimeAction* a) { return EaseIn::create(a, 3); }, 12, 0.008f},
        {"out 2", [](FiniteTimeAction* a) { return EaseOut::create(a, 2); }, 15, 0.5f},
        {"out 0.5", [](FiniteTimeAction* a) { return EaseOut::create(a, 0.5f); }, 30, 0.25f},
        {"bounce passes time through", [](FiniteTimeAction* a) { return EaseBounce::create(a); }, 18, 0.3f},
        {"bounce-out falling", bounceOut, 12, 0.3025f},
        {"bounce-out first bounce", bounceOut, 30, 0.765625f},
        {"bounce-out second bounce", bounceOut, 48, 0.94f},
        {"bounce-out last bounce", bounceOut, 57, 0.98453125f},
        {"back-in pulls back", [](FiniteTimeAction* a) { return EaseBackIn::create(a); }, 30, -0.0876975f},
        {"back-out overshoots", [](FiniteTimeAction* a) { return EaseBackOut::create(a); }, 30, 1.0876975f},
        {"back-in-out pulls back", backInOut, 15, -0.0996818f},
        {"back-in-out halfway", backInOut, 30, 0.5f},
        {"back-in-out overshoots", backInOut, 45, 1.0996818f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // 1000 points make x a direct reading of the curve, so the tolerance of 0.05 below is
        // 0.00005 of the way. The wrapper must also report the inner action's duration as its own.
        MoveBy* inner = MoveBy::create(1, {1000, 0});
        ActionEase* ease = c.wrap(inner);
        EXPECT_DOUBLE_EQ(ease->duration(), 1.0);
        n->runAction(ease);
        run(c.step);
        EXPECT_NEAR(n->x(), 1000 * c.expected, 0.05f);
        // Runs out the rest of the 60 steps, so that the end is checked for curves which are above
        // or below 1 shortly before it.
        run(60 - c.step);
        EXPECT_EQ(n->x(), 1000.f) << "every curve ends on the inner action's end";
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionEaseTest, SequenceUnderEaseFollowsTheCurve) {
    int calls = 0;
    // The ease feeds its curve to the sequence as a share of the whole second, so the call-back
    // sits at 0.5 of the curve and not at step 30. The curve passes 0.5 in step 43: (43 / 60)^2 =
    // 0.514, after 0.49 in step 42.
    node->runAction(
        EaseIn::create(Sequence::create({MoveBy::create(0.5, {100, 0}), CallFunc::create([&] { ++calls; }),
                                         MoveBy::create(0.5, {0, 100})}),
                       2));
    run(30); // t 0.5 -> 0.25 of the way: inside the first move
    EXPECT_NEAR(node->x(), 50, 0.01);
    EXPECT_EQ(node->y(), 0);
    EXPECT_EQ(calls, 0);
    run(24); // t 0.9 -> 0.81: past the call-back, 62 % into the second move
    // Compared exactly: when the curve steps over the end of the first move, that move must still
    // be set to its end before the second begins. The second is then at (0.81 - 0.5) / 0.5 = 0.62.
    EXPECT_EQ(node->x(), 100);
    EXPECT_NEAR(node->y(), 62, 0.01);
    EXPECT_EQ(calls, 1);
    run(6);
    EXPECT_EQ(node->position(), (Vec2{100, 100}));
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionEaseTest, SequenceUnderBouncingEaseRewindsAndOvershoots) {
    // The bounce falls back below the start of the turn, which must then be
    // undone; the back curve runs the move below 0 and the turn past its
    // end. The call-back between them runs once in all.
    int calls = 0;
    // Builds a new sequence on each call, since the two nodes need actions of their own. Both
    // share the one counter. The move fills 0 to 0.8 of the time and the turn 0.8 to 1.
    auto seq = [&] {
        return Sequence::create(
            {MoveBy::create(0.8, {100, 0}), CallFunc::create([&] { ++calls; }), RotateBy::create(0.2, 100)});
    };
    node->runAction(EaseBounceOut::create(seq()));
    // The move's share is 0.680625 / 0.8 = 0.85078.
    run(18); // 0.680625 of 1 s: in the move
    EXPECT_NEAR(node->x(), 85.078, 0.01);
    EXPECT_EQ(calls, 0);
    run(3); // 0.92640625: turn 63 % done
    EXPECT_EQ(node->x(), 100);
    EXPECT_NEAR(node->rotation(), 63.203, 0.01);
    EXPECT_EQ(calls, 1);
    // Step 33, just past the low point between two bounces: 0.75015625 / 0.8 = 0.93770 of the
    // move. The turn must be put back to exactly 0, not left at the last angle it had.
    run(12); // 0.75015625: back in the move, the turn undone
    EXPECT_NEAR(node->x(), 93.770, 0.01);
    EXPECT_EQ(node->rotation(), 0);
    run(27);
    EXPECT_EQ(node->x(), 100);
    EXPECT_EQ(node->rotation(), 100);
    // The curve went forward over the call-back a second time after the fall, so a call-back that
    // has run is not run again on the way up.
    EXPECT_EQ(calls, 1);

    Node* other = addNode();
    other->runAction(EaseBackInOut::create(seq()));
    // Below 0 the first action is run backwards past its start: -0.0996818 / 0.8 * 100 = -12.460.
    run(15); // -0.0997 of the way
    EXPECT_NEAR(other->x(), -12.460, 0.01);
    // Above 1 the last action runs on past its end: (1.0996818 - 0.8) / 0.2 = 1.4984 of 100
    // degrees.
    run(30); // 1.0997: the turn 50 % past its end
    EXPECT_NEAR(other->rotation(), 149.84, 0.02);
    run(15);
    EXPECT_EQ(other->x(), 100);
    EXPECT_EQ(other->rotation(), 100);
    // One call from each sequence, though the second curve also leaves the range at both ends.
    EXPECT_EQ(calls, 2);
}

// --- sequences and call-backs ------------------------------------------------

TEST_F(ActionsTest, CallBackRunsInTheFrameTheMoveBeforeItEnds) {
    std::uint64_t firedAt = 0;
    float xAtCall = -1;
    node->runAction(Sequence::create({MoveBy::create(0.5, {50, 0}), CallFunc::create([&] {
                                          // step() gives 30 here only because the frame is already
                                          // counted when its actions are stepped. Reading x in the
                                          // call-back shows that the move was set to its end
                                          // first.
                                          firedAt = step();
                                          xAtCall = node->x();
                                      })}));
    run(40);
    EXPECT_EQ(firedAt, 30u);
    EXPECT_EQ(xAtCall, 50.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceHandsTheRestOfAFrameOn) {
    // The delay ends 0.01 s into the first step; the move gets the other
    // 1/60 - 0.01 s of it, and so ends 0.01 s after 1 s: in step 61.
    node->runAction(Sequence::create({DelayTime::create(0.01), MoveBy::create(1, {60, 0})}));
    // (1/60 - 0.01) s at 60 points a second is 0.4 points. Were the rest dropped, x would still be
    // 0 here.
    run(1);
    EXPECT_NEAR(node->x(), 0.4, 1e-3);
    run(59);
    EXPECT_NEAR(node->x(), 59.4, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    run(1);
    EXPECT_EQ(node->x(), 60.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A step must go through everything that takes no time, including a delay of 0 and an empty
// sequence, instead of spending a frame on each. CallFuncN gets the node the action runs on.
TEST_F(ActionsTest, InstantsRunInOrderInOneStep) {
    int live = 0;
    Tracked* t = Tracked::create(&live);
    scene->addChild(t);
    std::vector<std::string> log;
    t->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("first"); }),
        CallFunc::create(t, &Tracked::ping),
        DelayTime::create(0),
        CallFuncN::create([&](Node* n) { log.push_back(n == t ? "target" : "other"); }),
        Sequence::create({}),
    }));
    run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "target"}));
    EXPECT_EQ(t->pings, 1);
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsAllFromOneStartAndEndsWithTheLongest) {
    std::uint64_t endedAt = 0;
    Spawn* spawn =
        Spawn::create({MoveBy::create(1, {100, 0}), RotateBy::create(0.5, 90), FadeTo::create(0.25, 0)});
    EXPECT_DOUBLE_EQ(spawn->duration(), 1.0);
    node->runAction(Sequence::create({spawn, CallFunc::create([&] { endedAt = step(); })}));
    // Step 15 is 0.25 s: a quarter of the move, half of the 0.5 s turn, and the whole fade. Parts
    // that are done must then keep their end values while the longer ones go on.
    run(15);
    EXPECT_NEAR(node->x(), 25, 0.01);
    EXPECT_NEAR(node->rotation(), 45, 0.01);
    EXPECT_EQ(node->opacity(), 0);
    run(15);
    EXPECT_NEAR(node->x(), 50, 0.01);
    EXPECT_EQ(node->rotation(), 90);
    // Runs on to step 70, so endedAt shows when the spawn ended and not merely where the test
    // stopped.
    run(40);
    EXPECT_EQ(endedAt, 60u);
    EXPECT_EQ(node->x(), 100);

    // What the spawn hands on is what its longest action left over.
    Node* next = addNode();
    // The longer delay leaves 1/60 - 0.01 s, worth 0.4 points. Taking the rest from the shorter
    // one would give 0.7.
    next->runAction(Sequence::create(
        {Spawn::create({DelayTime::create(0.01), DelayTime::create(0.005)}), MoveBy::create(1, {60, 0})}));
    run(1);
    EXPECT_NEAR(next->x(), 0.4, 1e-3);
}

// --- repeats ---------------------------------------------------------------------

TEST_F(ActionsTest, RepeatRunsItsPassesBackToBack) {
    std::vector<std::uint64_t> passes;
    Repeat* r = Repeat::create(Sequence::create({MoveBy::create(0.25, {10, 0}),
                                                 CallFunc::create([&] { passes.push_back(step()); })}),
                               3);
    EXPECT_DOUBLE_EQ(r->duration(), 0.75);
    node->runAction(r);
    run(60);
    EXPECT_EQ(passes, (std::vector<std::uint64_t>{15, 30, 45}));
    // Each pass starts where the one before ended, so a relative move adds up to 3 * 10.
    EXPECT_EQ(node->x(), 30.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatPassesCarryTheRest) {
    // 0.04 s passes do not fit whole frames; with the rest carried, ten of
    // them take exactly 24 steps.
    node->runAction(Repeat::create(MoveBy::create(0.04, {4, 0}), 10));
    // 23 steps are 0.38333 s at 100 points a second. If each pass had to wait for a whole frame,
    // it would take 3 steps and the ten of them 30.
    run(23);
    EXPECT_NEAR(node->x(), 38.333, 0.01);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    run(1);
    EXPECT_EQ(node->x(), 40.f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    run(1);
    EXPECT_EQ(calls, 3) << "zero-length passes all run in one step";
}

TEST_F(ActionsTest, RepeatForeverRestartsWithTheRestAndNeverEnds) {
    std::vector<std::uint64_t> fires;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25), CallFunc::create([&] { fires.push_back(step()); })})));
    Node* mover = addNode();
    // The 25 passes of 0.04 s fill the second only if each hands its rest to the next.
    mover->runAction(RepeatForever::create(MoveBy::create(0.04, {4, 0}))); // 100 points a second
    int calls = 0;
    Node* ticker = addNode();
    // A pass without length never uses up the step's time, so an endless repeat must stop after
    // one pass per step; a counted Repeat can run them all at once.
    ticker->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    run(60);
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{15, 30, 45, 60}));
    EXPECT_NEAR(mover->x(), 100, 0.01);
    EXPECT_EQ(calls, 60) << "a zero-length pass runs once a step";
    EXPECT_EQ(node->numberOfRunningActions() + mover->numberOfRunningActions() +
                  ticker->numberOfRunningActions(),
              3u);
}

TEST_F(ActionsTest, CloneIsAFreshCopy) {
    Sequence* seq = Sequence::create({MoveBy::create(0.5, {10, 0}), RotateBy::create(0.5, 90)});
    node->runAction(seq);
    // Leaves the original at 0.75 s, in the middle of its turn, so any progress or start value
    // carried into the copy would show.
    run(45);
    Node* other = addNode();
    Action* copy = seq->clone();
    EXPECT_NE(copy, seq);
    other->runAction(copy);
    // The copy must begin with the move and from its own node's values. After 0.5 s the move is
    // just done with no time left over, so the rotation is still exactly 0.
    run(30);
    EXPECT_EQ(other->x(), 10.f);
    EXPECT_EQ(other->rotation(), 0.f);
    run(30);
    EXPECT_EQ(other->rotation(), 90.f);
}

// --- footprints ------------------------------------------------------------------

// What the manager reads in ahead must reach every action a composite steps
// through: a wrapper that left out what it holds would have its parts wait
// on memory one by one again.
TEST_F(ActionsTest, FootprintsCoverEveryPartSteppedThrough) {
    struct Case {
        const char* name;
        // Each part is recorded through the vector as it is built, because the finished action
        // does not show the test what it holds.
        std::function<Action*(std::vector<const Action*>&)> make; // records the parts
    };
    // Records the action and passes it through unchanged, so it can wrap an argument in place.
    auto leaf = [](std::vector<const Action*>& parts, FiniteTimeAction* a) {
        parts.push_back(a);
        return a;
    };
    const std::vector<Case> cases = {
        {"sequence",
         [&](std::vector<const Action*>& p) {
             return Sequence::create({leaf(p, MoveBy::create(1, {1, 1})), leaf(p, DelayTime::create(1))});
         }},
        {"spawn",
         [&](std::vector<const Action*>& p) {
             return Spawn::create({leaf(p, RotateBy::create(1, 9)), leaf(p, ScaleTo::create(1, 2))});
         }},
        {"repeat",
         [&](std::vector<const Action*>& p) { return Repeat::create(leaf(p, FadeOut::create(1)), 3); }},
        {"repeat forever",
         [&](std::vector<const Action*>& p) {
             return RepeatForever::create(leaf(p, MoveBy::create(1, {})));
         }},
        {"ease",
         [&](std::vector<const Action*>& p) { return EaseIn::create(leaf(p, MoveTo::create(1, {})), 2); }},
        {"nested",
         [&](std::vector<const Action*>& p) {
             // The recorded leaves sit under eases, in a spawn, in a sequence, in an endless
             // repeat, so the footprint has to be handed down through every level.
             auto* spawn = Spawn::create({EaseOut::create(leaf(p, MoveBy::create(1, {1, 0})), 2),
                                          EaseBackIn::create(leaf(p, RotateBy::create(1, 5)))});
             p.push_back(spawn);
             return RepeatForever::create(Sequence::create({spawn, leaf(p, DelayTime::create(1))}));
         }},
    };
    for (const Case& c : cases) {
        std::vector<const Action*> parts;
        Action* root = c.make(parts);
        parts.push_back(root);
        Action::Footprint f;
        // The root widens f to take in itself and its parts; the result is one address range from
        // lo to hi, which may also span memory between them.
        root->addFootprint(f);
        const char* lo = f.lo;
        const char* hi = f.hi;
        for (const Action* part : parts) {
            // The part's first sizeof(ActionInterval) bytes must lie inside the range, not just
            // its address. The root was added to the list, so it is checked too.
            const auto* at = reinterpret_cast<const char*>(part);
            EXPECT_TRUE(lo <= at && at + sizeof(ActionInterval) <= hi) << c.name;
        }
    }
}

// --- frame animation -------------------------------------------------------------

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelay) {
    Sprite* s = Sprite::create("start.png");
    scene->addChild(s);
    Animate* anim = Animate::create({"f0.png", "f1.png", "f2.png"}, 0.1);
    EXPECT_DOUBLE_EQ(anim->duration(), 0.3);
    s->runAction(anim);
    // 0.1 s is 6 steps, and a frame changes on the step that reaches its time: step 5 still shows
    // f0, step 6 shows f1. The last image stays on through step 18.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "f0.png"}, {5, "f0.png"}, {6, "f1.png"}, {11, "f1.png"}, {12, "f2.png"}, {18, "f2.png"}};
    // Steps already run for this action; run() takes a number of frames to add, so the loop passes
    // the difference.
    int at = 0;
    for (const auto& [stepNo, image] : expected) {
        run(stepNo - at);
        at = stepNo;
        EXPECT_EQ(s->imageName(), image) << "step " << stepNo;
    }
    EXPECT_EQ(s->numberOfRunningActions(), 0u);

    // Ten frames of 0.1f s, a float as game code writes it (a hair over
    // 0.1): frame i still shows from step 6 i on.
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(std::string("g").append(std::to_string(i)).append(".png"));
    s->runAction(Animate::create(ten, 0.1f));
    for (int i = 0, at = 0; i < 10; ++i) {
        // Frame 0 is looked at in step 1, as nothing has been shown before the first step.
        const int first = i == 0 ? 1 : 6 * i;
        run(first - at);
        at = first;
        EXPECT_EQ(s->imageName(), ten[static_cast<std::size_t>(i)]);
    }

    // Not a sprite: nothing to show, but it still takes its time.
    node->runAction(Animate::create({"f0.png", "f1.png"}, 0.1));
    // Two frames of 0.1 s are 12 steps, so after 11 the action must still be running.
    run(11);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    run(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- following ----------------------------------------------------------------------

TEST_F(ActionsTest, FollowKeepsTheFollowedNodeCentred) {
    int live = 0;
    Layer* world = Layer::create();
    scene->addChild(world);
    Tracked* hero = Tracked::create(&live);
    hero->setPosition(300, 100);
    world->addChild(hero);
    // The layer is moved so that the hero's position within it falls on the middle of the window:
    // 1024 / 2 - 300 = 212 and 768 / 2 - 100 = 284.
    world->runAction(Follow::create(hero));
    Layer* strip = Layer::create();
    scene->addChild(strip);
    strip->setPosition(0, 7);
    Node* walker = Node::create();
    strip->addChild(walker);
    walker->setPosition(600, 50);
    // With true only x follows: 512 - 600 = -88, while y keeps the 7 set above.
    strip->runAction(Follow::create(walker, true));

    run(1); // win size 1024 x 768
    EXPECT_EQ(world->position(), (Vec2{212, 284}));
    EXPECT_EQ(strip->position(), (Vec2{-88, 7}));
    hero->setPosition(400, 500);
    run(300);
    EXPECT_EQ(world->position(), (Vec2{112, -116}));
    EXPECT_EQ(world->numberOfRunningActions(), 1u) << "never done while the followed node lives";

    // Once nobody but the follow holds the hero, the follow ends and lets go.
    hero->removeFromParent();
    // Follow holds the node it follows, so the hero is still alive after leaving its parent and is
    // freed when the action goes.
    EXPECT_EQ(live, 1);
    run(1);
    EXPECT_EQ(world->numberOfRunningActions(), 0u);
    EXPECT_EQ(live, 0);
}

TEST_F(ActionsTest, FollowEndsWithItsLayersCleanup) {
    int live = 0;
    Layer* world = Layer::create();
    // Layer and hero are both counted, so 0 at the end means that neither was kept by the other.
    Tracked* layer = Tracked::create(&live);
    scene->addChild(world);
    world->addChild(layer);
    Tracked* hero = Tracked::create(&live);
    layer->addChild(hero);
    layer->runAction(Follow::create(hero));
    run(5);
    // Removing with cleanup stops the layer's actions. That drops the follow and its hold on the
    // hero, which breaks the ring.
    world->removeChild(layer, true);
    run(1);
    EXPECT_EQ(live, 0) << "layer -> hero -> follow -> layer must not hold itself alive";
}

} // namespace
} // namespace eng::test

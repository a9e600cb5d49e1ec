// The four cleaning tools, one table row each: choosing one, how many
// movements over the dirt finish it, strokes long and short, a lifted
// finger, the working sound leaving and coming back, finished dirt, a
// button touched without dragging, and the hint hands.
#include "tests/game/cleaning_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class CleaningToolTest : public CleaningHarness, public ::testing::WithParamInterface<ToolCase> {
  protected:
    void SetUp() override {
        CleaningHarness::SetUp();
        startRoom();
    }
    eng::Sprite* tool() const { return room->state().*GetParam().tool; }
    eng::Sprite* dirt() const { return room->state().*GetParam().dirt; }
    eng::Sprite* hint() const { return room->state().*GetParam().hint; }
    int done() const { return room->state().*GetParam().done; }
    // A world point next to the button, off every dirt.
    eng::Vec2 offDirt() const {
        const eng::Vec2 b = GetParam().button;
        return dp(b.x + 80, b.y);
    }
};

TEST_P(CleaningToolTest, ChoosingPopsTheToolUpBesideItsButton) {
    const ToolCase& t = GetParam();
    pressTool(t);
    EXPECT_EQ(room->state().activeTool, t.value);
    EXPECT_EQ(effects().back(), "button.m4a");
    EXPECT_FALSE(soundsOf(Kind::EffectPlay).back().event.loop);
    expectAt(tool(), dp(t.home.x, t.home.y));
    // The pop-up and the jelly run together; the jelly's five steps of
    // 0.5 s end at U.
    EXPECT_GT(tool()->numberOfRunningActions(), 0u);
    runSeconds(2.5);
    expectScale(tool(), kU);
    EXPECT_FALSE(room->state().litterHint->isVisible());
}

// Every movement over the dirt takes one step of opacity, however long; the
// task is done on the table's movement, with stars in the middle.
TEST_P(CleaningToolTest, FinishesOnItsMovementWithStarsInTheMiddle) {
    const ToolCase& t = GetParam();
    pressTool(t);
    rub(onDirt(t), t.movesToFinish - 1, 40.f);
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(room->chromeState().tasksDone, 0);
    EXPECT_EQ(starBursts(), 0u);
    EXPECT_EQ(dirt()->opacity(), 255 - (t.movesToFinish - 1) * t.step);
    rub(onDirt(t), 1, 40.f);
    EXPECT_EQ(done(), t.doneValue);
    EXPECT_EQ(room->chromeState().tasksDone, 1);
    ASSERT_EQ(starBursts(), 1u);
    ASSERT_NE(room->state().starBurst, nullptr);
    expectAt(room->state().starBurst, dp(512, 384));
    expectScale(room->state().starBurst, kU);
    EXPECT_EQ(room->state().starBurst->parent(), room);
    // More movements count nothing more.
    rub(onDirt(t), 10);
    EXPECT_EQ(room->chromeState().tasksDone, 1);
    EXPECT_EQ(starBursts(), 1u);
}

// Progress counts movement events: the same way dragged in many short
// movements fades the dirt more than in a few long ones.
TEST_P(CleaningToolTest, ManyShortMovementsCleanMoreThanFewLongOnes) {
    const ToolCase& t = GetParam();
    const eng::Vec2 c = onDirt(t);
    struct Stroke {
        int moves;
        float reach; // points each side of the dirt's middle
    };
    const Stroke strokes[] = {{40, 2.f}, {4, 20.f}};
    int faded[2] = {};
    for (int i = 0; i < 2; ++i) {
        startRoom();
        pressTool(t);
        rub(c, strokes[i].moves, strokes[i].reach);
        lift(c);
        faded[i] = 255 - dirt()->opacity();
    }
    EXPECT_EQ(faded[0], 40 * t.step);
    EXPECT_EQ(faded[1], 4 * t.step);
}

// Lifting the finger keeps the opacity; the next stroke goes on from it and
// the two strokes together finish on the table's movement.
TEST_P(CleaningToolTest, ALiftedFingerKeepsTheOpacity) {
    const ToolCase& t = GetParam();
    const int first = t.movesToFinish / 2;
    pressTool(t);
    rub(onDirt(t), first);
    lift(onDirt(t));
    const int kept = dirt()->opacity();
    EXPECT_EQ(kept, 255 - first * t.step);
    runSeconds(1);
    EXPECT_EQ(dirt()->opacity(), kept);
    pressTool(t);
    rub(onDirt(t), t.movesToFinish - first - 1);
    EXPECT_EQ(done(), 0);
    rub(onDirt(t), 1);
    EXPECT_EQ(done(), t.doneValue);
}

// The loop stops the moment the tool leaves the dirt and starts again when
// it comes back. Three of the tools test the sound where the tool stood
// before the movement, so they hear it one movement late.
TEST_P(CleaningToolTest, TheWorkingSoundStopsOffTheDirtAndStartsOnIt) {
    const ToolCase& t = GetParam();
    const int late = t.soundTestedBeforeMove ? 1 : 0;
    pressTool(t);
    moveTo(offDirt());
    moveTo(onDirt(t));
    if (late) {
        EXPECT_TRUE(loopsOf(t.sound).empty());
        moveTo(onDirt(t));
    }
    std::vector<SoundEvent> loops = loopsOf(t.sound);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].frame, frameCount());
    const int firstId = loops[0].event.id;
    rub(onDirt(t), 5);
    EXPECT_EQ(loopsOf(t.sound).size(), 1u);
    EXPECT_TRUE(stopsOf(firstId).empty());

    moveTo(offDirt());
    if (late) {
        EXPECT_TRUE(stopsOf(firstId).empty());
        moveTo(offDirt());
    }
    ASSERT_FALSE(stopsOf(firstId).empty());
    EXPECT_EQ(stopsOf(firstId).front().frame, frameCount());

    moveTo(onDirt(t));
    if (late) moveTo(onDirt(t));
    loops = loopsOf(t.sound);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[1].frame, frameCount());
    EXPECT_NE(loops[1].event.id, firstId);
}

// Touching a button without dragging: the tool pops up, and flies off to
// the left and shrinks away at once when the finger lifts; its sound stops.
TEST_P(CleaningToolTest, AButtonTouchedWithoutDraggingSendsTheToolStraightOff) {
    const ToolCase& t = GetParam();
    const eng::Vec2 b = dp(t.button.x, t.button.y);
    pressTool(t);
    lift(b);
    const std::uint64_t lifted = frameCount();
    EXPECT_EQ(room->state().activeTool, 0);
    ASSERT_FALSE(soundsOf(Kind::EffectStop).empty());
    EXPECT_EQ(soundsOf(Kind::EffectStop).back().frame, lifted);
    EXPECT_EQ(soundsOf(Kind::EffectStop).back().event.id, room->state().*t.soundId);
    runTo(lifted + 18);
    expectScale(tool(), 0.f);
    runTo(lifted + 30);
    expectAt(tool(), dp(t.exit.x, t.exit.y));
    EXPECT_EQ(room->chromeState().tasksDone, 0);
    EXPECT_EQ(dirt()->opacity(), 255);
}

// Finished dirt: the dust stays where it was, see-through, and the vacuum
// cleaner passed over it plays nothing and changes nothing; the crack, the
// stain and the puddle are parked far off screen.
TEST_P(CleaningToolTest, FinishedDirtTakesNoMoreWork) {
    const ToolCase& t = GetParam();
    const eng::Vec2 where = onDirt(t);
    finishTool(t);
    const std::size_t loops = loopsOf(t.sound).size();
    switch (t.value) {
    case 1:
        expectAt(dirt(), where);
        EXPECT_EQ(dirt()->opacity(), 0);
        break;
    case 2:
        expectAt(dirt(), {50000, 50000});
        EXPECT_EQ(dirt()->opacity(), 0);
        break;
    default:
        expectAt(dirt(), {-50000000.f, -50000000.f});
        break;
    }
    runSeconds(1);
    pressTool(t);
    rub(where, 30);
    lift(where);
    EXPECT_EQ(loopsOf(t.sound).size(), loops);
    EXPECT_EQ(room->chromeState().tasksDone, 1);
    EXPECT_EQ(starBursts(), 1u);
    if (t.value <= 2) {
        EXPECT_EQ(dirt()->opacity(), 0);
    }
}

// A cancelled touch ends the stroke as a lift does: the tool flies off and
// its loop stops.
TEST_P(CleaningToolTest, ACancelledTouchSendsTheToolOffAndStopsItsSound) {
    const ToolCase& t = GetParam();
    pressTool(t);
    rub(onDirt(t), 4);
    ASSERT_EQ(loopsOf(t.sound).size(), 1u);
    const int id = loopsOf(t.sound).front().event.id;
    const eng::Vec2 p = onDirt(t);
    cancel(p.x, p.y);
    runFrames(1);
    const std::uint64_t cancelled = frameCount();
    EXPECT_EQ(room->state().activeTool, 0);
    ASSERT_FALSE(stopsOf(id).empty());
    EXPECT_EQ(stopsOf(id).back().frame, cancelled);
    runTo(cancelled + 18);
    expectScale(tool(), 0.f);
    runTo(cancelled + 30);
    expectAt(tool(), dp(t.exit.x, t.exit.y));
    // The next movement of any finger leaves the dirt alone.
    const int opacity = dirt()->opacity();
    moveTo(p);
    EXPECT_EQ(dirt()->opacity(), opacity);
}

// The pause panel takes the level's touches mid-stroke, so that finger's
// lift never arrives: the tool is sent off there and then.
TEST_P(CleaningToolTest, OpeningThePanelMidStrokeSendsTheToolOff) {
    const ToolCase& t = GetParam();
    pressTool(t);
    rub(onDirt(t), 4);
    ASSERT_EQ(loopsOf(t.sound).size(), 1u);
    const int id = loopsOf(t.sound).front().event.id;
    room->menu_setting(nullptr);
    EXPECT_EQ(room->state().activeTool, 0);
    EXPECT_FALSE(stopsOf(id).empty());
    runSeconds(1);
    expectAt(tool(), dp(t.exit.x, t.exit.y));
}

INSTANTIATE_TEST_SUITE_P(Tool, CleaningToolTest, ::testing::ValuesIn(kToolCases), toolName);

// The pointing hands of the roller, the sponge and the water cleaner go to
// their dirt at each choice until the tool first touches its dirt; hidden
// then for good. After the stroke they are parked.
struct HintRow {
    const ToolCase& tool;
    eng::Vec2 pointsAt; // design
    eng::Vec2 after;    // points
};
void PrintTo(const HintRow& r, std::ostream* os) {
    *os << r.tool.name;
}
const HintRow kHints[] = {
    {kToolCases[1], {639, 540}, {30000, 30000}},
    {kToolCases[2], {395, 528}, {30000, 30000}},
    {kToolCases[3], {619, 133}, {3000, 3000}},
};
class CleaningHintTest : public CleaningHarness, public ::testing::WithParamInterface<HintRow> {};

TEST_P(CleaningHintTest, PointsAtTheDirtUntilTheToolTouchesIt) {
    const HintRow& row = GetParam();
    const ToolCase& t = row.tool;
    startRoom();
    eng::Sprite* hint = room->state().*t.hint;
    const eng::Vec2 off = dp(t.button.x + 80, t.button.y);
    for (int stroke = 0; stroke < 2; ++stroke) {
        SCOPED_TRACE(stroke);
        pressTool(t);
        expectAt(hint, dp(row.pointsAt.x, row.pointsAt.y));
        EXPECT_TRUE(hint->isVisible());
        moveTo(off);
        EXPECT_TRUE(hint->isVisible());
        lift(off);
        expectAt(hint, row.after);
    }
    pressTool(t);
    moveTo(onDirt(t));
    EXPECT_FALSE(hint->isVisible());
    lift(onDirt(t));
    pressTool(t);
    expectAt(hint, dp(row.pointsAt.x, row.pointsAt.y));
    EXPECT_FALSE(hint->isVisible());
}
INSTANTIATE_TEST_SUITE_P(Tool, CleaningHintTest, ::testing::ValuesIn(kHints),
                         [](const ::testing::TestParamInfo<HintRow>& i) {
                             return std::string(i.param.tool.name);
                         });

// --- rules that belong to one tool or to all four ------------------------------------------

class CleaningToolRulesTest : public CleaningHarness {
  protected:
    void SetUp() override {
        CleaningHarness::SetUp();
        startRoom();
    }
    const ToolCase& vacuum() const { return kToolCases[0]; }
};

// The vacuum's hint sweeps the dust once: from (293, 240) along the path and
// off to the left, shrinking to 0 at 1.8 s; it is never seen again.
TEST_F(CleaningToolRulesTest, TheVacuumHintDemonstratesOnlyTheFirstTime) {
    pressTool(vacuum());
    const std::uint64_t chosen = frameCount();
    expectAt(room->state().vacuumHint, dp(293, 240));
    expectScale(room->state().vacuumHint, kU);
    struct Mark {
        int frames;
        eng::Vec2 at;
    };
    const Mark marks[] = {
        {60, {706, 218}}, {72, {706, 114}}, {84, {293, 114}}, {96, {293, 218}}, {102, {-500, 218}}};
    for (const Mark& m : marks) {
        runTo(chosen + static_cast<std::uint64_t>(m.frames));
        SCOPED_TRACE(m.frames);
        EXPECT_NEAR(room->state().vacuumHint->x(), dp(m.at.x, m.at.y).x, 0.01f);
        EXPECT_NEAR(room->state().vacuumHint->y(), dp(m.at.x, m.at.y).y, 0.01f);
    }
    runTo(chosen + 108);
    expectScale(room->state().vacuumHint, 0.f);
    lift(dp(100, 575));
    expectAt(room->state().vacuumHint, dp(3000, 3000));
    EXPECT_EQ(room->state().vacuumHint->numberOfRunningActions(), 0u);

    pressTool(vacuum());
    expectAt(room->state().vacuumHint, dp(293, 240));
    expectScale(room->state().vacuumHint, 0.f);
    runSeconds(1);
    expectScale(room->state().vacuumHint, 0.f);
}

// A stroke cut short stops the demonstration where it is, shrunk to 0.
TEST_F(CleaningToolRulesTest, LiftingStopsTheDemonstration) {
    pressTool(vacuum());
    runFrames(20);
    lift(dp(100, 575));
    expectAt(room->state().vacuumHint, dp(3000, 3000));
    expectScale(room->state().vacuumHint, 0.f);
    EXPECT_EQ(room->state().vacuumHint->numberOfRunningActions(), 0u);
}

// The vacuum's dust cloud hangs under the nozzle while it moves and is
// parked when the stroke ends; the roller's stroke parks it too.
TEST_F(CleaningToolRulesTest, TheDustCloudFollowsTheVacuumCleaner) {
    pressTool(vacuum());
    moveTo({700, 600});
    expectAt(room->state().dustParticle, {700 - 100 * kSx, 600 - 350 * kSy});
    lift({700, 600});
    expectAt(room->state().dustParticle, {30000, 30000});
}

// Choosing any tool hides the hand under the apple for good.
TEST_F(CleaningToolRulesTest, AnyToolHidesTheLitterHint) {
    for (const ToolCase& t : kToolCases) {
        SCOPED_TRACE(t.name);
        startRoom();
        ASSERT_TRUE(room->state().litterHint->isVisible());
        pressTool(t);
        EXPECT_FALSE(room->state().litterHint->isVisible());
        lift(dp(t.button.x, t.button.y));
        EXPECT_FALSE(room->state().litterHint->isVisible());
    }
}

// The early return: a movement spent on the finished dust does not carry
// the piece another finger holds; on unfinished dust it does.
TEST_F(CleaningToolRulesTest, FinishedDustKeepsTheMovementFromTheLitter) {
    finishTool(vacuum());
    runSeconds(1);
    const eng::Vec2 paper = room->state().litter[2]->position();
    down(paper.x, paper.y, 1);
    runFrames(1);
    ASSERT_EQ(room->state().pickedLitter, 2);
    pressTool(vacuum());
    const eng::Vec2 dust = room->state().floorDust->position();
    moveTo(dust);
    expectAt(room->state().litter[2], paper);
    moveTo({1800, 1000}); // off the dust: the movement goes on to the litter
    expectAt(room->state().litter[2], {1800, 1000});
}

// Two fingers, two tools: the first tool goes off as if its touch had
// ended, rather than staying on screen with its loop playing.
TEST_F(CleaningToolRulesTest, ASecondToolSendsTheFirstOff) {
    const ToolCase& roller = kToolCases[1];
    pressTool(vacuum());
    rub(room->state().floorDust->position(), 3);
    ASSERT_EQ(loopsOf(vacuum().sound).size(), 1u);
    const int id = loopsOf(vacuum().sound).front().event.id;
    const eng::Vec2 b = dp(roller.button.x, roller.button.y);
    down(b.x, b.y, 1);
    runFrames(1);
    EXPECT_EQ(room->state().activeTool, 2);
    ASSERT_FALSE(stopsOf(id).empty());
    EXPECT_EQ(stopsOf(id).back().frame, frameCount());
    EXPECT_EQ(room->state().vacuumSoundOn, 0);
    runFrames(30);
    expectAt(room->state().vacuumCleaner, dp(-1280, 712));
}

// Choosing a tool again while it still flies off from the last stroke puts
// it back under the finger at once.
TEST_F(CleaningToolRulesTest, AToolChosenAgainMidFlightFollowsTheFinger) {
    const eng::Vec2 b = dp(100, 575);
    pressTool(vacuum());
    lift(b);
    runFrames(5);
    pressTool(vacuum());
    moveTo({900, 500});
    runFrames(1);
    expectAt(room->state().vacuumCleaner, {900, 500});
}

// The panel puts every hint far away while it is open and switches the
// tool buttons off; closing gives them back at once.
TEST_F(CleaningToolRulesTest, ThePanelHidesTheHintsAndSwitchesTheToolsOff) {
    room->menu_setting(nullptr);
    for (eng::Sprite* hand : {room->state().rollerHint, room->state().spongeHint, room->state().waterHint,
                              room->state().vacuumHint, room->state().litterHint})
        expectAt(hand, dp(50000, 50000));
    for (VekBeganMenu* m : {room->state().vacuumButton, room->state().rollerButton,
                            room->state().spongeButton, room->state().waterButton})
        EXPECT_FALSE(m->isTouchEnabled());
    runSeconds(1);
    pressTool(vacuum());
    EXPECT_EQ(room->state().activeTool, 0);
    lift(dp(100, 575));
    room->menu_setting_close(nullptr);
    for (VekBeganMenu* m : {room->state().vacuumButton, room->state().rollerButton,
                            room->state().spongeButton, room->state().waterButton})
        EXPECT_TRUE(m->isTouchEnabled());
}

} // namespace
} // namespace chores::test

// The chrome's one entry, on a bare level of each kind: the shared set-up
// steps run in their order around the level's own two, and the chrome
// counts the frames, so a level cannot skip the count or the completion
// rule.
#include "tests/game/chrome_fixture.h"

namespace chores::test {
namespace {

// What the level saw of the chrome when its own steps ran, and of each frame.
struct Seen {
    bool settingsLayer = false;
    float settingsY = 0;
    bool backKey = false;
    bool touch = false;
    bool pauseButton = false;
    float levelY = 0;
};

// Its own play is the tap level's: a task for each finger lifted.
class BareLevel : public TapLevel {
  public:
    explicit BareLevel(LevelKind kind) : TapLevel(kind) {}
    Seen atBuild, atStart;
    std::vector<int> ticksSeen; // frameTicks as levelUpdate saw it, per call

  protected:
    void buildLevel() override { atBuild = seen(); }
    void startLevel() override { atStart = seen(); }
    void levelUpdate(float) override { ticksSeen.push_back(frameTicks); }

  private:
    Seen seen() const {
        return {settingsLayer != nullptr, settingsLayer ? settingsLayer->y() : 0.f,
                isBackKeyEnabled(),       isTouchEnabled(),
                pauseMenu != nullptr,     y()};
    }
};

struct EntryRow {
    LevelKind kind;
    bool settingsLayerFirst; // there before the level's build step
    float settingsDrop;
    bool touch;
    eng::TouchMode mode;
    float lift;
    bool countsFromStart; // a level with a completion target
};
void PrintTo(const EntryRow& r, std::ostream* os) {
    *os << kindName(r.kind);
}

const EntryRow kEntryRows[] = {
    {LevelKind::Market, true, 35, false, eng::TouchMode::AllAtOnce, 16, false},
    {LevelKind::Recycle, true, 25, true, eng::TouchMode::AllAtOnce, 24, true},
    {LevelKind::Fruit, false, 0, true, eng::TouchMode::OneByOne, 0, false},
    {LevelKind::Cleaning, true, 0, true, eng::TouchMode::AllAtOnce, 0, true},
};

class EntryHarness : public ChromeHarness {
  protected:
    // Made as a level's scene factory makes it, and run from the next frame.
    BareLevel* build(LevelKind kind) { return buildOwn<BareLevel>(kind); }
};
class ChromeEntryTest : public EntryHarness, public ::testing::WithParamInterface<EntryRow> {};

TEST_P(ChromeEntryTest, RunsTheSharedStepsAroundTheLevelsOwn) {
    const EntryRow& r = GetParam();
    BareLevel* level = build(r.kind);

    // Build step: the settings layer (where it comes first), input as the
    // row says, no panel yet, not lifted yet.
    EXPECT_EQ(level->atBuild.settingsLayer, r.settingsLayerFirst);
    if (r.settingsLayerFirst) {
        EXPECT_FLOAT_EQ(level->atBuild.settingsY, -r.settingsDrop);
    }
    EXPECT_TRUE(level->atBuild.backKey);
    EXPECT_EQ(level->atBuild.touch, r.touch);
    EXPECT_FALSE(level->atBuild.pauseButton);
    EXPECT_FLOAT_EQ(level->atBuild.levelY, 0.f);

    // Start step: the panel is there; still not lifted.
    EXPECT_TRUE(level->atStart.settingsLayer);
    EXPECT_TRUE(level->atStart.pauseButton);
    EXPECT_FLOAT_EQ(level->atStart.levelY, 0.f);

    EXPECT_FLOAT_EQ(level->y(), r.lift);
    EXPECT_EQ(level->touchMode(), r.mode);
    if (r.mode == eng::TouchMode::OneByOne) {
        EXPECT_EQ(level->touchPriority(), 1);
        EXPECT_TRUE(level->swallowsTouches());
    }

    runFrames(3);
    EXPECT_EQ(level->chromeState().frameTicks, r.countsFromStart ? 3 : 0);
    EXPECT_EQ(level->ticksSeen.size(), r.countsFromStart ? 3u : 0u);
}

// The level's own work sees each frame already counted; a level without a
// target counts from when it turns its update on.
TEST_P(ChromeEntryTest, CountsEveryFrameTheUpdateRuns) {
    const EntryRow& r = GetParam();
    BareLevel* level = build(r.kind);
    runFrames(2);
    const int before = level->chromeState().frameTicks;
    if (!r.countsFromStart) level->scheduleUpdate();
    runFrames(4);
    EXPECT_EQ(level->chromeState().frameTicks, before + 4);
    const std::vector<int> tail(level->ticksSeen.end() - 4, level->ticksSeen.end());
    EXPECT_EQ(tail, (std::vector<int>{before + 1, before + 2, before + 3, before + 4}));
}

INSTANTIATE_TEST_SUITE_P(Level, ChromeEntryTest, ::testing::ValuesIn(kEntryRows),
                         [](const ::testing::TestParamInfo<EntryRow>& i) { return kindName(i.param.kind); });

// A level that leaves the frames to the chrome and does nothing per frame
// still ends on its target, and a slow run still earns two stars only.
TEST_F(EntryHarness, AnIdleTimedLevelEndsOnItsTargetWithTheFramesItRan) {
    BareLevel* level = build(LevelKind::Recycle);
    runFrames(6001);
    for (int i = 0; i < 8; ++i) lift();
    EXPECT_EQ(level->chromeState().tasksDone, 8);
    lift();
    EXPECT_EQ(level->chromeState().tasksDone, 1000);
    const std::size_t calls = level->ticksSeen.size();
    runSeconds(1 + 3.5);
    EXPECT_EQ(level->ticksSeen.size(), calls); // the update went off with the rule
    ASSERT_NE(level->chromeState().star2, nullptr);
    EXPECT_TRUE(level->chromeState().star2->isVisible());
    EXPECT_FALSE(level->chromeState().star3->isVisible());
}

} // namespace
} // namespace chores::test

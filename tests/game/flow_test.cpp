// The whole way through, as a child would go: home, level select, each
// level's stage and back, with and without the host's class.
#include "game/app/GameEntry.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

// The bool parameter says whether the host has its class, so the same walk runs once with it and
// once without.
class FlowTest : public GameHarness, public ::testing::WithParamInterface<bool> {};

// `page` counts from 1 and sets how many drags reach the stage: page - 1, so none for MarketScene
// and three for CleanningView.
struct Stage {
    int page;
    const char* screen;
    const char* background;
};
const Stage kStages[] = {{1, "MarketScene", "market_bg_1.png"},
                         {2, "RecycleArea", "BackGround.png"},
                         {3, "FruitCutting", "Fruitcut_BackGround.png"},
                         {4, "CleanningView", "cleanning_BackGround.png"}};

TEST_P(FlowTest, HomeToEveryLevelAndBack) {
    const bool hostHasClass = GetParam();
    // The test keeps its own reference to the bridge it hands to the entry, so the recorded calls
    // can be read after the walk.
    host = std::make_shared<RecordingHostBridge>(hostHasClass);
    std::unique_ptr<GameEntry> entry = makeGameEntry({}, host);
    entry->nativeStart(1024, 768);
    runSeconds(3.5);
    ASSERT_EQ(runningScreen(), "HelloWorld");
    const std::uint64_t played = tap(435, 198);
    runTo(played + 49);
    ASSERT_EQ(runningScreen(), "LevelScreen");

    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.screen);
        // The count restarts at 1 for each stage, so this relies on level select showing its first
        // page again after every return.
        for (int p = 1; p < stage.page; ++p) {
            drag(512, 384, 312, 384);
            runFrames(18);
        }
        const std::uint64_t picked = tap(512, 384);
        runTo(picked + 121);
        ASSERT_EQ(runningScreen(), stage.screen);
        // The check above would also pass if the stage had opened early; this one pins the change
        // to exactly frame picked + 121.
        EXPECT_EQ(scenes.back().frame, picked + 121);
        eng::Sprite* bg = sprite(stage.background);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->contentSize(), artSize(stage.background));
        runSeconds(1);
        backKey();
        runFrames(2);
        EXPECT_EQ(runningScreen(), "LevelScreen");
        // Two frames have run since the back key, so frameCount() - 1 is the first of them: the
        // effects must stop there, not a frame later.
        EXPECT_EQ(soundsOf(Kind::EffectsStopAll).back().frame, frameCount() - 1);
    }
    // One music track for the whole run; every picture tap asked for an ad.
    EXPECT_EQ(soundsOf(Kind::MusicPlay).size(), 1u);
    // One call per stage is recorded in both runs; without the class, none of the four counts as a
    // displayInterstitial.
    EXPECT_EQ(host->calls.size(), 4u);
    EXPECT_EQ(host->count("displayInterstitial"), hostHasClass ? 4u : 0u);
    backKey();
    runFrames(2);
    EXPECT_EQ(runningScreen(), "HelloWorld");
    entry.reset();
}

INSTANTIATE_TEST_SUITE_P(Host, FlowTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("WithClass") : std::string("WithoutClass");
                         });

} // namespace
} // namespace chores::test

// The two fruit-cutting scripts played through the real game with seed 1.
// fruit.script goes from the home screen through level select into the
// level and cuts every fruit that rises without the bomb for the whole
// 100 s, ending on the level-complete panel with three stars; fruit-bomb.script
// starts the level on its own and swipes the bomb at 15 s, ending it early
// with two stars. Their traces must show each cut, the blast, the
// countdown's end and the panel's cues at their frames.
#include "tests/hosts/sim_played_script.h"

namespace chores::sim {
namespace {

// One run: its trace and the pictures it asked for with their frames.
using Session = test::PlayedScript<>;

// first, first + step, ... n of them, skipping every fifth count from 1
// when `skipFifths` (the throws that share their second with the bomb).
std::vector<std::uint64_t> throws(std::uint64_t first, int n, bool skipFifths, std::uint64_t offset) {
    std::vector<std::uint64_t> out;
    for (int k = 1; k <= n; ++k)
        if (!skipFifths || k % 5 != 0) out.push_back(first + 60u * static_cast<std::uint64_t>(k) + offset);
    return out;
}

class SimFruitTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        whole_ = new Session(test::playScript({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/fruit.script"}));
        bomb_ = new Session(test::playScript(
            {"--seed", "1", "--start", "FruitCutting", CHORES_REPO_DIR "/scripts/sim/fruit-bomb.script"}));
    }
    static void TearDownTestSuite() {
        delete whole_;
        delete bomb_;
        whole_ = bomb_ = nullptr;
    }
    static const Session& whole() { return *whole_; }
    static const Session& bomb() { return *bomb_; }

    // The frame before throw 1 of each run: fruit.script's level starts at
    // frame 480, fruit-bomb.script's at frame 1.
    static constexpr std::uint64_t kWholeStart = 479;
    static constexpr std::uint64_t kBombStart = 0;

  private:
    static Session* whole_;
    static Session* bomb_;
};
Session* SimFruitTest::whole_ = nullptr;
Session* SimFruitTest::bomb_ = nullptr;

TEST_F(SimFruitTest, TheWholeLevelFromLevelSelect) {
    EXPECT_EQ(whole().scenes(), (std::vector<std::string>{"HelloWorld", "LevelScreen", "FruitCutting"}));
    EXPECT_EQ(whole().framesOf("scene", "FruitCutting"), std::vector<std::uint64_t>{kWholeStart + 1});
    // A throw a second for 100 s, and none after the countdown's 0.
    EXPECT_EQ(whole().effectFrames("Fruitthrow.m4a"), throws(kWholeStart, 100, false, 0));
}

// Each swipe cuts on its second move, 50 short of x but on the fruit, 20
// frames after its throw; its first move starts the swipe sound looping,
// the lift stops it.
TEST_F(SimFruitTest, EveryFruitWithoutTheBombIsCutAsItRises) {
    EXPECT_EQ(whole().effectFrames("Fruit Cutting.m4a"), throws(kWholeStart, 100, true, 20));
    EXPECT_EQ(whole().effectFrames("Swoosh.m4a"), throws(kWholeStart, 100, true, 19));
    // The lifts, and levelComplete stopping the swipe sound once more.
    std::vector<std::uint64_t> stops = throws(kWholeStart, 100, true, 25);
    stops.push_back(kWholeStart + 6000 + 60);
    EXPECT_EQ(whole().framesOf("effect_stop", ""), stops);
    for (const test::PlayedEvent& r : whole().events) {
        if (r.ev == "effect" && r.what == "Swoosh.m4a") {
            EXPECT_TRUE(r.loop) << r.frame;
        }
    }
    EXPECT_TRUE(whole().effectFrames("Bomb Blast.m4a").empty());
}

// 0 at 100 s; the panel 1 s later; 80 fruit: three stars, a second apart,
// each cue 0.1 s after its star.
TEST_F(SimFruitTest, TheCountdownEndsOnThePanelWithThreeStars) {
    const std::uint64_t complete = kWholeStart + 6000 + 60;
    EXPECT_EQ(whole().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{complete});
    EXPECT_EQ(whole().effectFrames("Star.m4a"),
              (std::vector<std::uint64_t>{complete + 66, complete + 126, complete + 186}));
    ASSERT_EQ(whole().shots.size(), 4u);
    const char* names[] = {"fruit-cut.png", "fruit-bomb.png", "fruit-countdown.png", "fruit-complete.png"};
    const std::uint64_t after[] = {kWholeStart + 18 * 60 + 24, kWholeStart + 21 * 60 + 16,
                                   kWholeStart + 97 * 60 + 24, complete + 221};
    std::vector<std::pair<std::string, std::uint64_t>> want;
    for (std::size_t i = 0; i < 4; ++i) want.emplace_back(names[i], after[i]);
    EXPECT_EQ(whole().pictures(), want);
}

// Throws 1..15; the swipe of 15 s cuts the lemon, then the bomb on its
// path blows up in the same frame (the move whose box test hits both); nothing is thrown after it and the
// panel comes a second later with two stars for 13 fruit.
TEST_F(SimFruitTest, TheBombEndsTheLevelEarly) {
    EXPECT_EQ(bomb().scenes(), std::vector<std::string>{"FruitCutting"});
    EXPECT_EQ(bomb().effectFrames("Fruitthrow.m4a"), throws(kBombStart, 15, false, 0));
    const std::uint64_t blast = kBombStart + 15 * 60 + 20;
    std::vector<std::uint64_t> cuts = throws(kBombStart, 14, true, 20);
    cuts.push_back(blast);
    EXPECT_EQ(bomb().effectFrames("Fruit Cutting.m4a"), cuts);
    EXPECT_EQ(bomb().effectFrames("Bomb Blast.m4a"), std::vector<std::uint64_t>{blast});
    std::vector<std::string> inBlastFrame;
    for (const test::PlayedEvent& r : bomb().events)
        if (r.frame == blast && r.ev == "effect") inBlastFrame.push_back(r.what);
    EXPECT_EQ(inBlastFrame, (std::vector<std::string>{"Fruit Cutting.m4a", "Bomb Blast.m4a"}));
    EXPECT_EQ(bomb().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{blast + 60});
    EXPECT_EQ(bomb().effectFrames("Star.m4a"), (std::vector<std::uint64_t>{blast + 126, blast + 186}));
    const std::vector<std::pair<std::string, std::uint64_t>> want = {{"fruit-blast.png", blast + 24},
                                                                     {"fruit-over.png", blast + 197}};
    EXPECT_EQ(bomb().pictures(), want);
}

} // namespace
} // namespace chores::sim

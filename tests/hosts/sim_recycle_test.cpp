// The repository's recycling script played through the real game: from the
// home screen through level select into the recycling level, one paper into
// the wrong bin, one bottle let go on the grass, then all nine pieces into
// their bins, the level-complete panel and on into fruit cutting. The trace
// must show each cue at its frame.
#include "tests/hosts/sim_played_script.h"

namespace chores::sim {
namespace {

using PlayedScript = test::PlayedScript<>;

class SimRecycleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        played_ = new PlayedScript(
            test::playScript({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/recycle.script"}));
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }
    static const PlayedScript& played() { return *played_; }

    // The frame the script's first drag lets go (the wrong bin), from its
    // timeline: the level at 437, 0.5 s, then 0.5 s of moves.
    static constexpr std::uint64_t kWrongDrop = 527;

  private:
    static PlayedScript* played_;
};
PlayedScript* SimRecycleTest::played_ = nullptr;

TEST_F(SimRecycleTest, ScreensFromHomeToFruitCutting) {
    EXPECT_EQ(played().scenes(),
              (std::vector<std::string>{"HelloWorld", "LevelScreen", "RecycleArea", "FruitCutting"}));
    EXPECT_EQ(played().framesOf("scene", "RecycleArea"), std::vector<std::uint64_t>{437});
    // Next shows an advertisement 1 s after the press, and the fruit-cutting
    // scene follows on the next frame.
    const std::vector<std::uint64_t> ads = played().framesOf("host", "displayInterstitial");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(played().framesOf("scene", "FruitCutting"), std::vector<std::uint64_t>{ads[1] + 1});
    EXPECT_EQ(played().effectFrames("button.m4a").back(), ads[1] - 60);
    EXPECT_LT(played().effectFrames("Star.m4a").back(), ads[1] - 60);
}

// Eleven drops: the wrong one swallowed and spat back, the miss silent, and
// nine swallowed with a burp each.
TEST_F(SimRecycleTest, OneSpitOneMissAndNineBurps) {
    const std::vector<std::uint64_t> gulps = played().effectFrames("Dustbin 2.m4a");
    const std::vector<std::uint64_t> burps = played().effectFrames("Burp.m4a");
    ASSERT_EQ(gulps.size(), 10u);
    EXPECT_EQ(gulps.front(), kWrongDrop);
    EXPECT_EQ(played().effectFrames("Spit.m4a"), std::vector<std::uint64_t>{kWrongDrop + 24});
    EXPECT_EQ(burps, std::vector<std::uint64_t>(gulps.begin() + 1, gulps.end()));
    // Each let-go logs its three lines; the last item picked is the third paper.
    EXPECT_EQ(played().framesOf("log", "MOVE_TAG=0").size(), 11u);
    EXPECT_EQ(played().framesOf("log", "ITEM_MOVE=0").size(), 11u);
    EXPECT_EQ(played().framesOf("log", "ITEM_ID=9").back(), burps.back());
}

// The ninth burp completes the level in its own frame; the panel and its
// firecracker follow 1 s later and three stars a second apart.
TEST_F(SimRecycleTest, TheNinthDropEndsOnThreeStars) {
    const std::uint64_t ninth = played().effectFrames("Burp.m4a").back();
    EXPECT_EQ(played().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{ninth + 60});
    EXPECT_EQ(played().effectFrames("Star.m4a"),
              (std::vector<std::uint64_t>{ninth + 126, ninth + 186, ninth + 246}));
}

TEST_F(SimRecycleTest, PicturesOfTheStripAreTakenAtTheirMoments) {
    const std::vector<test::PlayedShot<>>& shots = played().shots;
    ASSERT_EQ(shots.size(), 4u);
    const char* names[] = {"recycle-start.png", "recycle-spit.png", "recycle-sorting.png",
                           "recycle-complete.png"};
    for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i].file, names[i]);
    EXPECT_GT(shots[1].frame, kWrongDrop + 24); // the spit has begun
    EXPECT_LT(shots[1].frame, kWrongDrop + 48); // and is still in the air
    const std::uint64_t ninth = played().effectFrames("Burp.m4a").back();
    EXPECT_GT(shots[3].frame, ninth + 240); // the third star is out
    EXPECT_LT(shots[3].frame, played().framesOf("scene", "FruitCutting").front());
}

} // namespace
} // namespace chores::sim

// The repository's whole-game script played through the real game: the
// shopping trip, the recycling level, 100 s of fruit cutting and the
// cleaning level, each left by its panel's next button, ending on the
// cleaning level's panel. Each level must finish as its own script shows.
#include "tests/hosts/sim_played_script.h"

#include <algorithm>

namespace chores::sim {
namespace {

using PlayedScript = test::PlayedScript<>;

class SimGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        played_ =
            new PlayedScript(test::playScript({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/game.script"}));
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }
    static const PlayedScript& played() { return *played_; }
    // Plays of `file` between the starts of `from` and of `to` ("" = the end).
    static std::size_t playsWithin(const std::string& file, const std::string& from, const std::string& to) {
        const std::uint64_t begin = played().framesOf("scene", from).at(0);
        const std::uint64_t end = to.empty() ? UINT64_MAX : played().framesOf("scene", to).at(0);
        const std::vector<std::uint64_t> f = played().effectFrames(file);
        return static_cast<std::size_t>(
            std::count_if(f.begin(), f.end(), [&](std::uint64_t x) { return x >= begin && x < end; }));
    }

  private:
    static PlayedScript* played_;
};
PlayedScript* SimGameTest::played_ = nullptr;

TEST_F(SimGameTest, EveryActivityInTurnByItsNextButton) {
    EXPECT_EQ(played().scenes(), (std::vector<std::string>{"HelloWorld", "LevelScreen", "MarketScene",
                                                           "RecycleArea", "FruitCutting", "CleanningView"}));
    EXPECT_EQ(played().shots.back().file, "game-end.png");
}

// What each level's own script shows, level by level: the celebration and
// three stars each, nine burps, 80 fruit without a blast, five pieces in
// the cleaning bin.
TEST_F(SimGameTest, EachLevelFinishesWithItsCelebrationAndThreeStars) {
    struct Row {
        const char* level;
        const char* next; // "" for the last
    };
    const Row rows[] = {{"MarketScene", "RecycleArea"},
                        {"RecycleArea", "FruitCutting"},
                        {"FruitCutting", "CleanningView"},
                        {"CleanningView", ""}};
    for (const Row& r : rows) {
        EXPECT_EQ(playsWithin("firecraker.mp3", r.level, r.next), 1u) << r.level;
        EXPECT_EQ(playsWithin("Star.m4a", r.level, r.next), 3u) << r.level;
    }
    EXPECT_EQ(playsWithin("Burp.m4a", "RecycleArea", "FruitCutting"), 9u);
    EXPECT_EQ(playsWithin("Spit.m4a", "RecycleArea", "FruitCutting"), 0u);
    EXPECT_EQ(playsWithin("Fruit Cutting.m4a", "FruitCutting", "CleanningView"), 80u);
    EXPECT_EQ(played().effectFrames("Bomb Blast.m4a").size(), 0u);
    EXPECT_EQ(playsWithin("Dustbin 2.m4a", "CleanningView", ""), 5u);
}

} // namespace
} // namespace chores::sim

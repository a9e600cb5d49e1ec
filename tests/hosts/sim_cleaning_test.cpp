// The repository's scripted clean played through the real game: from the
// home screen through level select into the cleaning level, the four tools
// each rubbing their dirt away, the five pieces of litter into the bin, and
// the level-complete panel with its three stars. The trace must show each
// tool's working loop, each piece's gulp and the panel's cues on their
// frames; the pictures note how many tasks had burst their stars by then.
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "game/levels/cleaning/CleanningView.h"
#include "tests/hosts/sim_played_script.h"

namespace chores::sim {
namespace {

// A picture's moment in the room: the level's tasks and its star bursts.
struct Room {
    int tasksDone = -1; // -1: not in the cleaning level
    int starBursts = 0;
};

Room roomNow() {
    Room r;
    eng::Scene* scene = eng::Engine::get().runningScene();
    auto* room =
        scene && scene->childCount() ? dynamic_cast<CleanningView*>(scene->children().front()) : nullptr;
    if (!room) return r;
    r.tasksDone = room->chromeState().tasksDone;
    for (eng::Node* n : room->children())
        if (dynamic_cast<eng::ParticleSystem*>(n) && n->zOrder() == 15) ++r.starBursts;
    return r;
}

using Clean = test::PlayedScript<Room>;

class SimCleaningTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        clean_ = new Clean(
            test::playScript<Room>({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/cleaning.script"}, roomNow));
    }
    static void TearDownTestSuite() {
        delete clean_;
        clean_ = nullptr;
    }
    static const Clean& clean() { return *clean_; }

  private:
    static Clean* clean_;
};
Clean* SimCleaningTest::clean_ = nullptr;

TEST_F(SimCleaningTest, ScreensFromHomeToTheCleaningLevel) {
    EXPECT_EQ(clean().scenes(), (std::vector<std::string>{"HelloWorld", "LevelScreen", "CleanningView"}));
    // An advertisement with the cleaning picture, and one as the panel opens.
    const std::vector<std::uint64_t> ads = clean().framesOf("host", "displayInterstitial");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(clean().framesOf("scene", "CleanningView"), std::vector<std::uint64_t>{ads[0] + 121});
    EXPECT_EQ(clean().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{ads[1]});
}

// Each stroke over its dirt starts the tool's loop once: the vacuum cleaner,
// the roller and the sponge take two strokes, the water cleaner one.
TEST_F(SimCleaningTest, EveryToolWorksItsDirtWithItsLoop) {
    struct Loop {
        const char* file;
        std::size_t strokes;
    };
    const Loop loops[] = {
        {"vaccume cleaner idel.m4a", 2}, {"Roller.m4a", 2}, {"Sponge.m4a", 2}, {"sweeping.m4a", 1}};
    std::uint64_t last = 0;
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.file);
        std::vector<std::uint64_t> frames;
        for (const test::PlayedEvent& e : clean().events)
            if (e.ev == "effect" && e.what == l.file) {
                EXPECT_TRUE(e.loop);
                frames.push_back(e.frame);
            }
        ASSERT_EQ(frames.size(), l.strokes);
        EXPECT_GT(frames.front(), last); // the tools in the script's order
        last = frames.back();
    }
}

// Five gulps, one per piece; the fifth counts the bin task and with it the
// level, whose panel opens 1 s later; the three stars follow a second apart.
TEST_F(SimCleaningTest, TheFifthPieceCompletesTheLevelWithThreeStars) {
    const std::vector<std::uint64_t> gulps = clean().effectFrames("Dustbin 2.m4a");
    ASSERT_EQ(gulps.size(), 5u);
    const std::uint64_t complete = gulps.back() + 60;
    EXPECT_EQ(clean().effectFrames("firecraker.mp3"), std::vector<std::uint64_t>{complete});
    EXPECT_EQ(clean().effectFrames("Star.m4a"),
              (std::vector<std::uint64_t>{complete + 66, complete + 126, complete + 186}));
}

// The strip: the room as it opens, half the dust vacuumed, the stain half
// wiped (the dust and the crack done), the litter going in (the four tools
// done), the panel (all five tasks burst their stars).
TEST_F(SimCleaningTest, PicturesOfTheStripAreTakenAtTheirMoments) {
    const std::vector<test::PlayedShot<Room>>& shots = clean().shots;
    ASSERT_EQ(shots.size(), 5u);
    struct Want {
        const char* file;
        int tasksDone;
        int starBursts;
    };
    const Want want[] = {{"cleaning-room.png", 0, 0},
                         {"cleaning-vacuum.png", 0, 0},
                         {"cleaning-sponge.png", 2, 2},
                         {"cleaning-litter.png", 4, 4},
                         {"cleaning-complete.png", 1000, 5}};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(want[i].file);
        EXPECT_EQ(shots[i].file, want[i].file);
        EXPECT_EQ(shots[i].note.tasksDone, want[i].tasksDone);
        EXPECT_EQ(shots[i].note.starBursts, want[i].starBursts);
    }
    EXPECT_GT(shots[4].frame, clean().effectFrames("Star.m4a").back()); // the third star is out
}

} // namespace
} // namespace chores::sim

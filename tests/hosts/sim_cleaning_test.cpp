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
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"
#include "tests/hosts/sim_json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim {
namespace {

using test::Json;
using test::JsonReader;

struct Event {
    std::uint64_t frame;
    std::string ev;
    std::string what; // the file, scene name or host method
    bool loop = false;
};

// A picture's moment: the level's tasks and its star bursts then.
struct Shot {
    std::string file;
    std::uint64_t frame;
    int tasksDone = -1; // -1: not in the cleaning level
    int starBursts = 0;
};

struct Clean {
    std::vector<Event> events;
    std::vector<Shot> shots;
};

Shot shotNow(const std::string& file) {
    Shot s{file, eng::Engine::get().frameCount()};
    eng::Scene* scene = eng::Engine::get().runningScene();
    auto* room =
        scene && scene->childCount() ? dynamic_cast<CleanningView*>(scene->children().front()) : nullptr;
    if (!room) return s;
    s.tasksDone = room->tasksDone;
    for (eng::Node* n : room->children())
        if (dynamic_cast<eng::ParticleSystem*>(n) && n->zOrder() == 15) ++s.starBursts;
    return s;
}

// Plays the script in this process. This binary has no renderer, so a
// stand-in takes the pictures: it notes which, when, and the room's state.
Clean playClean() {
    Clean clean;
    setScreenshotHook([&clean](const std::string& file) {
        clean.shots.push_back(shotNow(file));
        return true;
    });
    struct Unhook {
        ~Unhook() { setScreenshotHook(nullptr); }
    } unhook;
    TempFolder dir;
    const std::string trace = dir.path() + "/cleaning.jsonl";
    std::ostringstream err;
    EXPECT_EQ(simMain({"--seed", "1", "--trace", trace, CHORES_REPO_DIR "/scripts/sim/cleaning.script"}, err),
              kExitOk)
        << err.str();
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::optional<Json> j = JsonReader::parse(line);
        EXPECT_TRUE(j.has_value()) << line;
        if (!j) continue;
        Event e{static_cast<std::uint64_t>(j->get("frame")->num), j->get("ev")->str, {}};
        for (const char* key : {"file", "name", "method"})
            if (const Json* v = j->get(key)) e.what = v->str;
        if (const Json* v = j->get("loop")) e.loop = v->b;
        clean.events.push_back(e);
    }
    return clean;
}

std::vector<std::uint64_t> framesOf(const Clean& c, const std::string& ev, const std::string& what) {
    std::vector<std::uint64_t> out;
    for (const Event& e : c.events)
        if (e.ev == ev && e.what == what) out.push_back(e.frame);
    return out;
}
std::vector<std::uint64_t> effectFrames(const Clean& c, const std::string& file) {
    return framesOf(c, "effect", file);
}

class SimCleaningTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { clean_ = new Clean(playClean()); }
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
    std::vector<std::string> scenes;
    for (const Event& e : clean().events)
        if (e.ev == "scene") scenes.push_back(e.what);
    EXPECT_EQ(scenes, (std::vector<std::string>{"HelloWorld", "LevelScreen", "CleanningView"}));
    // An advertisement with the cleaning picture, and one as the panel opens.
    const std::vector<std::uint64_t> ads = framesOf(clean(), "host", "displayInterstitial");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(framesOf(clean(), "scene", "CleanningView"), std::vector<std::uint64_t>{ads[0] + 121});
    EXPECT_EQ(effectFrames(clean(), "firecraker.mp3"), std::vector<std::uint64_t>{ads[1]});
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
        for (const Event& e : clean().events)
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
    const std::vector<std::uint64_t> gulps = effectFrames(clean(), "Dustbin 2.m4a");
    ASSERT_EQ(gulps.size(), 5u);
    const std::uint64_t complete = gulps.back() + 60;
    EXPECT_EQ(effectFrames(clean(), "firecraker.mp3"), std::vector<std::uint64_t>{complete});
    EXPECT_EQ(effectFrames(clean(), "Star.m4a"),
              (std::vector<std::uint64_t>{complete + 66, complete + 126, complete + 186}));
}

// The strip: the room as it opens, half the dust vacuumed, the stain half
// wiped (the dust and the crack done), the litter going in (the four tools
// done), the panel (all five tasks burst their stars).
TEST_F(SimCleaningTest, PicturesOfTheStripAreTakenAtTheirMoments) {
    const std::vector<Shot>& shots = clean().shots;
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
        EXPECT_EQ(shots[i].tasksDone, want[i].tasksDone);
        EXPECT_EQ(shots[i].starBursts, want[i].starBursts);
    }
    EXPECT_GT(shots[4].frame, effectFrames(clean(), "Star.m4a").back()); // the third star is out
}

} // namespace
} // namespace chores::sim

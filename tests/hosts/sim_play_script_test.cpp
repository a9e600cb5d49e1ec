// Runner scripts as GoogleTest cases (tests/support/PlayScript.h): every
// script of scripts/sim plays to the end in this process with its expect
// lines holding, a second run in the same process plays the same game, and
// what a run leaves behind (status, message, trace, dumps) comes back.
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace chores::test {
namespace {

// One run: the script's path from the repository root and the options it needs. The path must
// start with "scripts/sim/", since the test's name is cut from it by length.
struct RepoScript {
    const char* file;
    std::vector<std::string> args;
};

// As CTest and CI run them: the scripts that start elsewhere than home say so.
const RepoScript kRepoScripts[] = {
    {"scripts/sim/trip.script", {"--seed", "1"}},
    {"scripts/sim/recycle.script", {"--seed", "1"}},
    {"scripts/sim/fruit.script", {"--seed", "1"}},
    {"scripts/sim/cleaning.script", {"--seed", "1"}},
    {"scripts/sim/game.script", {"--seed", "1"}},
    {"scripts/sim/flow.script", {}},
    {"scripts/sim/fruit-bomb.script", {"--start", "FruitCutting", "--seed", "1"}},
    {"scripts/sim/market.script", {"--start", "MarketScene"}},
    {"scripts/sim/demo.script", {"--start", "DemoScene", "--seed", "1"}},
};

// GoogleTest finds this by the argument's type and shows the script's path in its messages instead
// of the struct's raw bytes.
void PrintTo(const RepoScript& s, std::ostream* os) {
    *os << s.file;
}

class RepoScriptTest : public ::testing::TestWithParam<RepoScript> {};

// Plays the script twice in one process and compares the whole trace text, so a single event on
// another frame fails it. The first run must succeed before it can serve as the measure for the
// second.
TEST_P(RepoScriptTest, PlaysToTheEndAndAgainTheSame) {
    const ScriptRun first = playScript(GetParam().file, GetParam().args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // An empty trace would equal another empty one, so the first run has to show at least one
    // scene.
    ASSERT_FALSE(first.eventsOf("scene").empty());
    EXPECT_TRUE(first.eventsOf("expect_failed").empty());
    // Nothing an earlier run left in this process (globals, hooks, the
    // current folder) reaches the next one.
    const ScriptRun second = playScript(GetParam().file, GetParam().args);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.trace, first.trace);
    // Only the number of pictures is compared here, not their names or frames.
    EXPECT_EQ(second.pictures.size(), first.pictures.size());
}

INSTANTIATE_TEST_SUITE_P(Scripts, RepoScriptTest, ::testing::ValuesIn(kRepoScripts),
                         [](const ::testing::TestParamInfo<RepoScript>& info) {
                             // sizeof counts the literal's closing NUL, so the 1 taken off leaves
                             // the 12 characters of the folder. "scripts/sim/fruit-bomb.script"
                             // becomes "fruit-bomb.script", then "fruit-bomb", then "fruit_bomb".
                             std::string name = info.param.file + sizeof("scripts/sim/") - 1;
                             name = name.substr(0, name.find('.'));
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique within the suite.
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(PlayScriptTest, TheTripsPicturesComeAtTheirFrames) {
    const ScriptRun trip = playScript("scripts/sim/trip.script", {"--seed", "1"});
    ASSERT_EQ(trip.status, 0) << trip.err;
    std::vector<std::string> files;
    for (const ScriptPicture& p : trip.pictures) files.push_back(p.file);
    EXPECT_EQ(files, (std::vector<std::string>{"trip-list.png", "trip-shopping.png", "trip-stamps.png",
                                               "trip-paid.png", "trip-complete.png"}));
    // Frames must strictly rise, so two pictures on one frame fail. Starting at 1 also keeps the
    // loop from running when there are no pictures.
    for (std::size_t i = 1; i < trip.pictures.size(); ++i)
        EXPECT_LT(trip.pictures[i - 1].frame, trip.pictures[i].frame);
}

// The failure is told three ways that must agree: the status, the message, and a last trace event
// with the same line number, 13.
TEST(PlayScriptTest, AFailedExpectComesBackWithItsStatusAndLine) {
    const ScriptRun run = playScript("tests/sim-scripts/expect-fails.script", {"--seed", "1"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "line 13: expected scene == \"LevelScreen\", got \"HelloWorld\"\n");
    ASSERT_FALSE(run.events.empty());
    const Json& last = run.events.back();
    ASSERT_TRUE(last.has("ev") && last.has("line"));
    EXPECT_EQ(last.get("ev")->str, "expect_failed");
    EXPECT_EQ(last.get("line")->num, 13);
}

// Three dumps around a pause: paused must read false, true, then false again, all in the same
// scene.
TEST(PlayScriptTest, DumpsComeBackReadByName) {
    const ScriptRun run = playScript("tests/sim-scripts/dump-state.script");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    for (const auto& [file, paused] :
         {std::pair{"dump-state-playing.json", false}, std::pair{"dump-state-paused.json", true},
          std::pair{"dump-state-resumed.json", false}}) {
        SCOPED_TRACE(file);
        const auto at = run.dumps.find(file);
        // Stops before the end iterator would be dereferenced below.
        ASSERT_NE(at, run.dumps.end());
        ASSERT_TRUE(at->second.has("paused"));
        EXPECT_EQ(at->second.get("paused")->b, paused);
        EXPECT_EQ(at->second.get("scene")->str, "FruitCutting");
    }
}

// Status 2 sets a script that cannot be read apart from the 3 of a failed expect, and no event is
// traced.
TEST(PlayScriptTest, ABadScriptComesBackWithItsMessage) {
    const ScriptRun run = playScript("tests/fixtures/no-such.script");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read script"), std::string::npos) << run.err;
    EXPECT_TRUE(run.events.empty());
}

} // namespace
} // namespace chores::test

// The repository's flow script played through the real game: home, level
// select, each level and back. The trace's scene, sound and host events
// must land on their frames.
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim {
namespace {

std::vector<std::string> traceOf(const std::vector<std::string>& extra) {
    TempFolder dir;
    const std::string trace = dir.path() + "/flow.jsonl";
    std::vector<std::string> args = {"--trace", trace};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(CHORES_REPO_DIR "/scripts/sim/flow.script");
    std::ostringstream err;
    EXPECT_EQ(simMain(args, err), kExitOk) << err.str();
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Lines of the trace that contain `needle`, in order.
std::vector<std::string> matching(const std::vector<std::string>& lines, const std::string& needle) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

TEST(SimFlowTest, EveryLevelOpensTwoSecondsAfterItsPictureAndLeadsBack) {
    const auto trace = traceOf({});
    // Play armed at 3 s; the tap at frame 211 lifts at 212; level select
    // 0.8 s later. Each picture tap lifts on the frame of its
    // advertisement; its level runs 2 s (120 frames) and one frame later.
    const std::vector<std::string> scenes = {
        R"({"frame":1,"ev":"scene","name":"HelloWorld"})",
        R"({"frame":261,"ev":"scene","name":"LevelScreen"})",
        R"({"frame":394,"ev":"scene","name":"MarketScene"})",
        R"({"frame":424,"ev":"scene","name":"LevelScreen"})",
        R"({"frame":590,"ev":"scene","name":"RecycleArea"})",
        R"({"frame":620,"ev":"scene","name":"LevelScreen"})",
        R"({"frame":829,"ev":"scene","name":"FruitCutting"})",
        R"({"frame":859,"ev":"scene","name":"LevelScreen"})",
        R"({"frame":1111,"ev":"scene","name":"CleanningView"})",
        R"({"frame":1141,"ev":"scene","name":"LevelScreen"})",
        R"({"frame":1143,"ev":"scene","name":"HelloWorld"})",
    };
    EXPECT_EQ(matching(trace, R"("ev":"scene")"), scenes);
    EXPECT_EQ(matching(trace, R"("ev":"host")"),
              (std::vector<std::string>{
                  R"({"frame":273,"ev":"host","method":"displayInterstitial"})",
                  R"({"frame":469,"ev":"host","method":"displayInterstitial"})",
                  R"({"frame":708,"ev":"host","method":"displayInterstitial"})",
                  R"({"frame":990,"ev":"host","method":"displayInterstitial"})",
                  R"({"frame":1202,"ev":"host","method":"getInstance"})",
              }));
    // The title sound of each level plays with its advertisement.
    EXPECT_EQ(matching(trace, R"(.m4a","loop":false)").size(), matching(trace, "button.m4a").size() + 4);
    for (const char* title : {"Shopping.m4a", "Recycling.m4a", "Objects Cutting.m4a", "Cleaning.m4a"})
        EXPECT_EQ(matching(trace, title).size(), 1u) << title;
    // Launch music once, at frame 0, looping.
    EXPECT_EQ(
        matching(trace, R"("ev":"music_play")"),
        (std::vector<std::string>{R"({"frame":0,"ev":"music_play","file":"BG_SOUND.m4a","loop":true})"}));
}

TEST(SimFlowTest, WithoutTheHostClassTheSameScreensRunAndNoHostCallIsTraced) {
    const auto with = traceOf({});
    const auto without = traceOf({"--no-host-class"});
    EXPECT_TRUE(matching(without, R"("ev":"host")").empty());
    EXPECT_EQ(matching(without, R"("ev":"scene")"), matching(with, R"("ev":"scene")"));
}

} // namespace
} // namespace chores::sim

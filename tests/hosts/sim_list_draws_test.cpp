// The shopping list's draw order, checked from outside the game:
// tests/sim-scripts/market-list.script played with its own command line
// (--trace-random among it) traces every draw. The ten made on the frame the
// board is tapped, taken in the order the game documents (the five counts,
// then the drink, vegetable, fruit, toy and dress), must give the list the
// book shows in the script's dump; any other order gives another list.
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"
#include "sim_json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

const std::string kScript = CHORES_REPO_DIR "/tests/sim-scripts/market-list.script";

// The options on the script's "# args:" line.
std::vector<std::string> argsOf(const std::string& script) {
    std::ifstream in(script);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# args:", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        for (std::string w; words >> w;) args.push_back(w);
    }
    return args;
}

// Runs in a folder of its own, where the script's dump lands.
class InFolder {
  public:
    InFolder() : before_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    ~InFolder() { std::filesystem::current_path(before_); }
    std::string path(const std::string& name) const { return dir_.path() + "/" + name; }

  private:
    TempFolder dir_{"sim-test"};
    std::filesystem::path before_;
};

std::vector<Json> jsonLines(const std::string& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto v = JsonReader::parse(line);
        EXPECT_TRUE(v) << line;
        if (v) out.push_back(std::move(*v));
    }
    return out;
}

// Pictures starting "menu_" and count labels "X n", in drawing order.
void bookOf(const Json& node, std::vector<std::string>& pictures, std::vector<std::string>& counts) {
    const Json* image = node.get("image");
    const Json* text = node.get("text");
    if (image && image->str.rfind("menu_", 0) == 0) pictures.push_back(image->str);
    if (text && text->str.rfind("X ", 0) == 0) counts.push_back(text->str);
    if (const Json* kids = node.get("children"))
        for (const Json& k : kids->items) bookOf(k, pictures, counts);
}

TEST(SimListDraws, TheBookShowsTheBoardTapsTenDrawsInTheirOrder) {
    const InFolder here;
    std::vector<std::string> args = argsOf(kScript);
    ASSERT_FALSE(args.empty()) << kScript << " has no # args: line";
    args.insert(args.end(), {"--trace", here.path("trace.jsonl"), kScript});
    std::ostringstream err;
    ASSERT_EQ(simMain(args, err), kExitOk) << err.str();

    // The board's click and the list's draws share the tap's frame.
    std::map<double, std::vector<std::uint32_t>> draws;
    double tapFrame = -1;
    for (const Json& e : jsonLines(here.path("trace.jsonl"))) {
        const std::string ev = e.get("ev")->str;
        if (ev == "random")
            draws[e.get("frame")->num].push_back(static_cast<std::uint32_t>(e.get("value")->num));
        if (ev == "effect" && tapFrame < 0 && e.get("file")->str == "button.m4a")
            tapFrame = e.get("frame")->num;
    }
    ASSERT_GE(tapFrame, 0) << "the board was never tapped";
    const std::vector<std::uint32_t>& d = draws[tapFrame];
    ASSERT_EQ(d.size(), 10u);

    const auto count = [](std::uint32_t v) { return "X " + std::to_string((v & 1u) + 1); };
    // Book rows: vegetable, toy, fruit, drink, dress.
    const std::vector<std::string> pictures = {
        "menu_vegetable_" + std::to_string((d[6] & 7u) + 1) + ".png",
        "menu_toy_" + std::to_string(d[8] % 10u + 1) + ".png",
        "menu_fruit_" + std::to_string(d[7] % 6u + 1) + ".png",
        "menu_colddrink_" + std::to_string(d[5] % 6u + 4) + ".png",
        "menu_boy_dress_" + std::to_string(d[9] % 5u + 1) + ".png",
    };
    const std::vector<std::string> counts = {count(d[0]), count(d[1]), count(d[2]), count(d[3]), count(d[4])};

    std::ifstream dumpFile(here.path("list.json"));
    std::ostringstream text;
    text << dumpFile.rdbuf();
    const auto dump = JsonReader::parse(text.str());
    ASSERT_TRUE(dump) << "no dump from the script";
    std::vector<std::string> shownPictures, shownCounts;
    bookOf(*dump->get("root"), shownPictures, shownCounts);
    EXPECT_EQ(shownPictures, pictures);
    EXPECT_EQ(shownCounts, counts);
}

} // namespace
} // namespace chores::sim::test

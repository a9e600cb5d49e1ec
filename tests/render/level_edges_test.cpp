// The levels played through the repository's scripts with the generated
// pack, every screenshot drawn for real, at a 4:3 and a 16:9 frame. Two
// levels lift their layer above the screen (the supermarket 16 points, the
// recycling yard 24), which bares the clear colour wherever their floors,
// shades or panels stop short: no picture may have a black band along its
// bottom or top, and the level-complete panel's shade must darken the whole
// frame, its top and bottom rows too, against the picture taken before it.
#include "engine/render/backends/SceneScreenshot.h"
#include "engine/resources/TextureCache.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace eng::test {
namespace {

struct Play {
    const char* script; // in scripts/sim
    const char* start;  // the screen to open first, or null for the home screen
    const char* beforePanel;
    const char* panel; // the level-complete panel, over the same scene as beforePanel
};

const Play kPlays[] = {
    {"trip.script", nullptr, "trip-paid.png", "trip-complete.png"},
    {"recycle.script", nullptr, "recycle-sorting.png", "recycle-complete.png"},
    {"fruit-bomb.script", "FruitCutting", "fruit-blast.png", "fruit-over.png"},
    {"cleaning.script", nullptr, "cleaning-litter.png", "cleaning-complete.png"},
};

const char* const kSizes[] = {"1024x768", "1280x720"};

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    int blackIn(int y) const {
        int n = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            n += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
        return n;
    }
    // The row's middle brightness (0..255): a few bright particles in it
    // leave it alone.
    int medianLight(int y) const {
        std::vector<int> light;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            light.push_back((p[0] * 3 + p[1] * 6 + p[2]) / 10);
        }
        std::nth_element(light.begin(), light.begin() + w / 2, light.end());
        return light[static_cast<std::size_t>(w / 2)];
    }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays `play` at `size`; the pictures by file name.
std::map<std::string, Picture> played(const Play& play, const std::string& size) {
    TempDir dir;
    EXPECT_FALSE(dir.path().empty());
    std::vector<std::string> taken;
    chores::sim::setScreenshotHook([&](const std::string& file) {
        taken.push_back(file);
        return writeSceneScreenshot(dir / file);
    });
    std::vector<std::string> args{"--seed", "1", "--size", size};
    if (play.start) args.insert(args.end(), {"--start", play.start});
    args.push_back(std::string(CHORES_REPO_DIR "/scripts/sim/") + play.script);
    std::ostringstream err;
    const int status = chores::sim::simMain(args, err);
    chores::sim::setScreenshotHook(nullptr);
    EXPECT_EQ(status, chores::sim::kExitOk) << err.str();
    std::map<std::string, Picture> out;
    for (const std::string& file : taken) {
        Picture& p = out[file];
        EXPECT_TRUE(decodePng(readFile(dir / file), p.w, p.h, p.rgba)) << file;
    }
    return out;
}

class LevelEdges : public ::testing::TestWithParam<Play> {};

TEST_P(LevelEdges, NoBlackBandAndTheShadeCoversTheFrame) {
    const Play& play = GetParam();
    for (const char* size : kSizes) {
        SCOPED_TRACE(std::string(play.script) + " at " + size);
        const std::map<std::string, Picture> pictures = played(play, size);
        ASSERT_TRUE(pictures.count(play.beforePanel) && pictures.count(play.panel));
        for (const auto& [file, p] : pictures) {
            SCOPED_TRACE(file);
            ASSERT_EQ(std::to_string(p.w) + "x" + std::to_string(p.h), size);
            for (const int y : {0, 1, p.h - 2, p.h - 1}) EXPECT_EQ(p.blackIn(y), 0) << "row " << y;
        }
        const Picture& before = pictures.at(play.beforePanel);
        const Picture& panel = pictures.at(play.panel);
        for (const int y : {0, panel.h - 1}) {
            EXPECT_LT(panel.medianLight(y) * 4, before.medianLight(y) * 3)
                << "row " << y << " is not under the shade";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LevelEdges, ::testing::ValuesIn(kPlays),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             std::string name = info.param.script;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace eng::test

// Every screen of the game through the runner's screenshots at large and tall
// frames, where SDL's own software geometry used to crash or read garbage:
// the picture has the frame's size, is not blank, comes out byte for byte the
// same from two renderers, and the background stretches across the whole
// frame.
#include "engine/render/backends/SceneScreenshot.h"
#include "engine/resources/TextureCache.h"
#include "game/app/ScreenRegistry.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace eng::test {
namespace {

struct Frame {
    int w, h;
};
// Full HD, a large monitor, and a tall phone held upright.
constexpr Frame kFrames[] = {{1920, 1080}, {2560, 1440}, {1080, 2400}};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const chores::ScreenClass& s : chores::screenClassTable()) names.emplace_back(s.name);
    return names;
}

class ScreenShots : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenShots, AreWholeAndRepeatableAtLargeAndTallFrames) {
    const std::string& screen = GetParam();
    for (const Frame& f : kFrames) {
        const std::string size = std::to_string(f.w) + "x" + std::to_string(f.h);
        SCOPED_TRACE(screen + " at " + size);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        const std::string a = dir / "a.png", b = dir / "b.png";
        // Each screenshot draws with a renderer of its own.
        dir.write("shot.script", "wait 0.5\nscreenshot " + a + "\nscreenshot " + b + "\n");
        chores::sim::setScreenshotHook(writeSceneScreenshot);
        std::ostringstream err;
        const int status = chores::sim::simMain(
            {"--seed", "1", "--size", size, "--start", screen, dir / "shot.script"}, err);
        chores::sim::setScreenshotHook(nullptr);
        ASSERT_EQ(status, chores::sim::kExitOk) << err.str();

        const std::string bytes = readFile(a);
        EXPECT_TRUE(bytes == readFile(b)) << "two pictures of one frame differ";
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(decodePng(bytes, w, h, rgba));
        ASSERT_EQ(w, f.w);
        ASSERT_EQ(h, f.h);
        auto pixel = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
            return std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2];
        };
        std::set<std::uint32_t> colours;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) colours.insert(pixel(x, y));
        EXPECT_GT(colours.size(), 100u) << "a nearly blank picture";
        // The background reaches every side: nothing black along the top
        // and bottom rows, across the middle row, and down both sides.
        int black = 0;
        for (int x = 0; x < w; ++x)
            black += (pixel(x, 0) == 0) + (pixel(x, h / 2) == 0) + (pixel(x, h - 1) == 0);
        for (int y = 0; y < h; ++y) black += (pixel(0, y) == 0) + (pixel(w - 1, y) == 0);
        EXPECT_EQ(black, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenShots, ::testing::ValuesIn(screenNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace eng::test

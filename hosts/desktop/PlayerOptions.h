#pragma once
// The player's command line:
//   chores [--size WxH] [--fullscreen] [--assets DIR] [--pack DIR] [--seed N] [--verbose]
//          [--record FILE] [--start CLASS] [--screenshot-after S FILE] [--help]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chores::desktop {

struct PlayerOptions {
    int width = 1024; // window size, screen coordinates
    int height = 768;
    bool fullscreen = false;
    std::string assetsDir;             // empty: only the generated pack
    std::string packDir;               // empty: the pack the build generated
    std::optional<std::uint64_t> seed; // none: from the time
    bool verbose = false;              // each missing asset once, host calls, library chatter
    std::string recordFile;            // empty: no recording
    std::string startClass;            // empty: the home screen
    double screenshotAfter = -1;       // seconds of play; negative: never
    std::string screenshotFile;
    bool help = false; // --help: nothing else was read
};

struct PlayerOptionsParse {
    PlayerOptions options;
    std::string error; // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` without the program name.
PlayerOptionsParse parsePlayerOptions(const std::vector<std::string>& args);

// Largest window side --size accepts.
inline constexpr int kMaxWindowSide = 16384;
// Longest --screenshot-after wait: an hour.
inline constexpr double kMaxScreenshotSeconds = 3600;

// The usage lines, printed after a bad command line.
const std::string& playerUsage();
// What --help prints: the usage and one line for every option.
const std::string& playerHelp();

} // namespace chores::desktop

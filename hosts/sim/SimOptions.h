#pragma once
// The runner's command line:
//   chores-sim [--seed N] [--size WxH] [--start CLASS] [--char N] [--trace FILE]
//              [--trace-random] [--settings FILE] [--assets DIR] [--pack DIR]
//              [--no-host-class] [--help] SCRIPT
#include <cstdint>
#include <string>
#include <vector>

namespace chores::sim {

struct SimOptions {
    std::uint64_t seed = 1;
    int width = 1024; // device pixels passed to native start
    int height = 768;
    std::string startClass;   // empty: the home screen
    int charFlag = 0;         // 0: leave the game's own value
    std::string traceFile;    // empty: no trace
    bool traceRandom = false; // every random draw in the trace too
    std::string settingsFile; // empty: a fresh one in a temporary folder
    std::string assetsDir;    // empty: only the default pack
    std::string packDir;      // empty: the pack the build generated
    bool hostClass = true;    // false: the host lacks the host class
    bool help = false;        // --help: nothing else was read, no script needed
    std::string script;
};

struct OptionsParse {
    SimOptions options;
    std::string error; // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` without the program name.
OptionsParse parseOptions(const std::vector<std::string>& args);

// Largest frame side --size accepts, in device pixels.
inline constexpr int kMaxFrameSide = 16384;

// The usage lines, printed after a bad command line.
extern const char* const kUsage;
// What --help prints: the usage and one line for every option.
const std::string& helpText();

} // namespace chores::sim

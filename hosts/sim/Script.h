#pragma once
// The runner's script: one command per line, '#' starts a comment, blank
// lines are skipped. Coordinates are world points of the 1024 x 768 design
// frame (origin bottom left); seconds become round(S * 60) frames.
//
// How the touch commands spend frames (F = frames run before the command):
//   command            delivered at frame          frames the command runs
//   down/move/up/...   F + 1 (with the next frame)  0
//   tap X Y            down F + 1, up F + 2         1
//   drag ... S         down F + 1, move i at F+1+i  N + 1, N = round(S * 60)
//                      (i = 1..N, move N at the end point), up F + N + 2
// So a tap's or drag's final lift waits for whatever runs the next frame.
// `relaunch` and `expect` run no frames: a relaunched game's first frame is
// the next one run.
//
// `expect PATH OP VALUE` checks one value in place (Expectation.h); its
// VALUE and the searches in its PATH may be JSON strings in double quotes,
// which may hold spaces and '#'.
#include "hosts/sim/Expectation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chores::sim {

// Most frames one command may ask for: an hour of play.
inline constexpr std::int64_t kMaxFramesPerCommand = 60 * 60 * 60;
// Coordinates beyond this are typing mistakes, not touches.
inline constexpr double kMaxCoordinate = 1e6;

struct ScriptCommand {
    enum class Op {
        Frames, // also `wait`, already turned into frames
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Back,
        Background,
        Foreground,
        Surface,
        Dump,
        Screenshot,
        Relaunch,
        Expect
    };
    Op op = Op::Frames;
    int line = 0;            // 1-based line of the script
    std::int64_t frames = 0; // Frames; Drag: moves
    int touchId = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // world points; x2/y2: drag end
    std::string file;                     // Dump, Screenshot
    Expectation expect;                   // Expect
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    // "line N: ..." for the first bad line; empty when the script is good.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses a whole script; stops at the first bad line.
ScriptParse parseScript(std::string_view text);

} // namespace chores::sim

#pragma once
// One random session as a runner script: several fingers at once going
// down, moving, lifting and being cancelled (on the screen's own buttons and
// litter, on those of other screens, anywhere, beyond the edges), taps and
// drags, short and long waits, the back key, trips to the background and
// back, surface re-creation, dumps and screenshots.
#include "tests/soak/ScreenTargets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chores::soak {

struct FrameSize {
    int width = 1024, height = 768; // device pixels
};

struct SessionSpec {
    std::uint64_t seed = 1;
    std::string start; // the runner's --start class
    FrameSize size;
    int events = 300; // script lines
};

// What fingers aim at: the boxes of the session's first screen, and those of
// every screen (a session soon wanders off its first one).
struct TargetPool {
    std::vector<Box> first;
    std::vector<Box> every;
};

// Files a session's dump and screenshot commands write, in the folder the
// runner runs in.
inline constexpr char kDumpFile[] = "soak-dump.json";
inline constexpr char kScreenshotFile[] = "soak-shot.png";

// The same spec and pool give the same lines.
std::vector<std::string> generateSession(const SessionSpec& spec, const TargetPool& pool);

// Frames the runner plays for `lines`; -1 (and `error` set to the runner's
// own message) when they do not parse as a script.
std::int64_t scriptFrames(const std::vector<std::string>& lines, std::string* error = nullptr);

} // namespace chores::soak

#pragma once
// The soak: random sessions on every screen at several frame sizes, each
// played by the runner in a child process. A session that crashes, trips a
// sanitizer, hangs, prints or ends badly, or plays differently the second
// time, is shrunk to a short script written next to the full one, with the
// command line that replays it.
#include "tests/soak/SessionGenerator.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace chores::soak {

// The screens a session can start on, and the frame sizes it plays at: the
// design frame, a wide 16:9 tablet, a tall phone held upright and on its
// side, a small old phone, and a frame too small to see.
extern const std::vector<std::string> kScreens;
extern const std::vector<FrameSize> kSizes;

struct SoakOptions {
    std::string sim;                  // the runner to play the sessions
    std::vector<std::string> screens; // empty: every screen in turn
    std::uint64_t seed = 1;
    long long events = 1800; // script lines in all (whole sessions)
    double seconds = 0;      // > 0: sessions until this long has passed, instead
    int sessionEvents = 150; // lines per session
    std::string out = ".";   // where failing scripts are written
    std::string keep;        // non-empty: every session's script is written here too
    double reduceSeconds = 300;
    double minTimeout = 60; // seconds a session may take at least, whatever its length
};

// Reads CHORES_SOAK_SEED, CHORES_SOAK_EVENTS, CHORES_SOAK_SECONDS and then
// the command line (which wins) into `o`; returns an error, empty when good.
std::string readSoakOptions(const std::vector<std::string>& args, SoakOptions& o);
// The usage and one line for every option, with their defaults.
std::string soakUsage();

// 0: every session played well; 1: a failure, written to `o.out`; 2: the
// soak itself could not run.
int runSoak(const SoakOptions& o, std::ostream& out);

} // namespace chores::soak

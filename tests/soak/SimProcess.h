#pragma once
// One run of the runner in a child process, and what became of it. A child,
// so a crash or a sanitizer report ends that run only and the soak can
// replay and shrink the script that caused it.
#include "tests/soak/SessionGenerator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chores::soak {

struct SimLaunch {
    std::string program; // the runner
    std::uint64_t seed = 1;
    FrameSize size;
    std::string start; // empty: the home screen
};

struct Outcome {
    enum class Kind {
        Ok,
        Sanitizer, // a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer
        Signal,    // killed by a signal, with no report
        Exit,      // a status other than 0
        Message,   // status 0 but something on standard error
        Timeout,   // still running when its time was up
        Differs,   // two runs of the same script gave different traces
        BadTrace,  // a trace line that is not one whole JSON object
    };
    Kind kind = Kind::Ok;
    // What must stay the same while a failing script is shrunk: the report's
    // summary and the place it names, never counts or addresses.
    std::string signature;
    // What to show: the first lines the run printed.
    std::string report;
    bool failed() const { return kind != Kind::Ok; }
};

// Classifies an ended run from its wait status and standard error.
Outcome classify(int waitStatus, bool timedOut, std::string_view errText);

// Runs `lines` in `folder` (made if missing; dumps land there) and waits at
// most `timeoutSeconds`. With `trace`, the run's trace is read into it.
Outcome runSim(const SimLaunch& launch, const std::vector<std::string>& lines, const std::string& folder,
               double timeoutSeconds, std::string* trace = nullptr);

// The command line that replays `script` as `launch` played it.
std::string replayCommand(const SimLaunch& launch, const std::string& script);

} // namespace chores::soak

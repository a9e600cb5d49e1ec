#pragma once
// One scripted run: creates the engine with silent, fixed services (a
// recording audio device, a clock fixed at the seed, settings in the
// --settings file or a fresh temporary folder), starts the game through its
// native entry as a host would, then plays the script frame by frame as fast
// as it can. A `relaunch` ends the game and starts it again cold, with a new
// engine over the same settings file.
#include "hosts/common/GameEntry.h"
#include "hosts/sim/Script.h"
#include "hosts/sim/SimOptions.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace chores::sim {

// Exit statuses of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;     // command line, script, files
inline constexpr int kExitNoScreenshot = 3; // no renderer in this build
inline constexpr int kExitExpectFailed = 3; // an `expect` did not hold

using EntryFactory = std::function<std::unique_ptr<host::GameEntry>(const host::LaunchOptions&,
                                                                    std::shared_ptr<host::HostCalls>)>;

class SimRunner {
  public:
    // Messages go to `err`. The factory defaults to the game's own entry.
    SimRunner(SimOptions options, std::ostream& err, EntryFactory factory = {});

    // Sends the trace to `out` instead of the --trace file (tests).
    void setTraceStream(std::ostream* out) { traceStream_ = out; }

    // Runs a parsed script; returns the exit status.
    int run(const std::vector<ScriptCommand>& commands);

  private:
    SimOptions options_;
    std::ostream& err_;
    EntryFactory factory_;
    std::ostream* traceStream_ = nullptr;
};

// The whole program: `args` without the program name; returns the exit status.
int simMain(const std::vector<std::string>& args, std::ostream& err, EntryFactory factory = {});

} // namespace chores::sim

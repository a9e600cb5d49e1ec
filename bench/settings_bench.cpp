// Settings writes on the way into level select and back home, the round a
// child makes most: the runner in-process at 1024 x 768 with its settings
// file in a folder of its own, N visits (home, play, level select, back).
// Level select sets the home popup's key and flushes every time it is built;
// the file should be written only when the key really changes (once, on the
// first visit after the launch cleared it). The writes are counted from
// outside, by the file system's own notices of a file written in the
// folder (each flush writes a file aside and renames it over the old one),
// so the count does not rely on the store's idea of what it did. (Renames
// onto one name may be merged into one notice; the files written aside have
// names of their own, so their closes are counted.)
#include "hosts/sim/Script.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <string>

namespace {

using namespace chores::sim;

// Home's play button is armed 3 s after the screen starts; level select is
// up 0.8 s after the tap; its back key leads home again.
std::string visitsScript(int visits) {
    std::string s = "wait 3.5\n";
    for (int i = 0; i < visits; ++i) s += "tap 435 198\nwait 1\nback\nwait 3.5\n";
    return s;
}

// Files written and closed in the watched folder since the last call.
class WriteCounter {
  public:
    explicit WriteCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE);
    }
    ~WriteCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    bool ok() const { return fd_ >= 0; }
    int drain() {
        int count = 0;
        alignas(inotify_event) std::array<char, 4096> buf;
        for (ssize_t n; (n = ::read(fd_, buf.data(), buf.size())) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf.data() + at);
                if (e->mask & IN_CLOSE_WRITE) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return count;
    }

  private:
    int fd_;
};

void BM_LevelSelectVisits(benchmark::State& state) {
    const int visits = static_cast<int>(state.range(0));
    const ScriptParse script = parseScript(visitsScript(visits));
    if (!script.ok()) {
        state.SkipWithError("the visits script does not parse");
        return;
    }
    TempFolder folder("chores-bench");
    WriteCounter written(folder.path());
    if (!written.ok()) {
        state.SkipWithError("no inotify here");
        return;
    }
    SimOptions options;
    options.settingsFile = folder.path() + "/settings.xml";
    int writes = 0;
    for (auto _ : state) {
        // A fresh file each run, as after an install: the launch clears the
        // key, the first visit sets it.
        ::unlink(options.settingsFile.c_str());
        written.drain();
        std::ostringstream err;
        SimRunner runner(options, err);
        if (runner.run(script.commands) != kExitOk) {
            state.SkipWithError(("the visits failed: " + err.str()).c_str());
            return;
        }
        writes = written.drain();
    }
    state.counters["file_writes"] = writes;
    state.counters["writes_per_visit"] = static_cast<double>(writes) / visits;
}
BENCHMARK(BM_LevelSelectVisits)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

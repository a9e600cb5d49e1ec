/*
 * Plays a script in a child process and turns the way it ended into an Outcome. runSim writes the
 * script, removes the last trace, forks, and polls until the child ends or its time is up;
 * classify then weighs the wait status against the captured standard error and picks a signature
 * by which two runs can be compared. The child works inside the given folder, so its arguments
 * name files relative to that folder while the parent uses the joined paths. replayCommand shares
 * its argument builder with runSim, which keeps the printed command in step with the one that ran.
 */
#include "tests/soak/SimProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chores::soak {

namespace {

using Kind = Outcome::Kind;

constexpr std::size_t kReportLines = 40;
constexpr std::string_view kRuntimeError = ": runtime error";

// The views point into `text`, which must outlive them. A final newline adds no empty line, but a
// blank line inside is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

bool contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

// "    #3 0x55d0c1 in eng::Node::visit(...) /src/engine/nodes/Node.cpp:120:9"
// without its number and address: the frame as a place in the code.
std::string_view framePlace(std::string_view line) {
    const std::size_t in = line.find(" in ");
    return in == std::string_view::npos ? line : line.substr(in + 4);
}

// Matches at the start of the place only, since the argument list and path follow the name:
// "operator new(unsigned long) ..." matches, "my_malloc" does not.
bool isAllocator(std::string_view place) {
    for (const char* a : {"malloc", "calloc", "realloc", "operator new", "__interceptor_", "aligned_alloc",
                          "posix_memalign", "strdup"})
        if (place.rfind(a, 0) == 0) return true;
    return false;
}

// A leak report's byte and allocation counts change as a script shrinks; the
// first frame past the allocator names the leak.
std::string leakSignature(const std::vector<std::string_view>& lines) {
    // Only lines whose first character after the spaces is '#' are stack frames. With frame #0 in
    // operator new and #1 in eng::Node::visit, the signature names eng::Node::visit; if every
    // frame is an allocator's, the fixed text below is used.
    for (std::string_view l : lines) {
        const std::size_t hash = l.find_first_not_of(' ');
        if (hash == std::string_view::npos || l[hash] != '#') continue;
        const std::string_view place = framePlace(l);
        if (!isAllocator(place)) return "LeakSanitizer: leak allocated in " + std::string(place);
    }
    return "LeakSanitizer: detected memory leaks";
}

std::string report(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < kReportLines; ++i) out.append(lines[i]).append("\n");
    // 45 lines give the first 40 and then "... (5 more lines)".
    if (lines.size() > kReportLines)
        out += "... (" + std::to_string(lines.size() - kReportLines) + " more lines)\n";
    return out;
}

bool makeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The answer comes from what is on disk, not from the error code of the creation, so a folder
    // that was already there counts as success.
    return std::filesystem::is_directory(folder, ec);
}

// A file that cannot be opened reads as an empty string, which runSim relies on when a run dies
// before it writes a trace.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> arguments(const SimLaunch& launch, const std::string& script, const char* trace) {
    std::vector<std::string> args{launch.program, "--seed", std::to_string(launch.seed), "--size",
                                  std::to_string(launch.size.width) + "x" +
                                      std::to_string(launch.size.height)};
    if (!launch.start.empty()) args.insert(args.end(), {"--start", launch.start});
    if (trace) args.insert(args.end(), {"--trace", trace});
    args.push_back(script);
    return args;
}

} // namespace

// The order of the tests matters. A sanitizer report comes first because such a run may also
// abort, exit with an error or run out of time, and the report says more than any of these. Status
// 0 with nothing printed leaves the kind at Ok.
Outcome classify(int waitStatus, bool timedOut, std::string_view errText) {
    Outcome o;
    const std::vector<std::string_view> lines = linesOf(errText);
    o.report = report(lines);
    // Leaks are handled apart from other reports because their summary line holds byte and
    // allocation counts, which would make the signature change between scripts.
    const bool leak = contains(errText, "ERROR: LeakSanitizer");
    std::string_view summary, runtimeError, error;
    for (std::string_view l : lines) {
        if (summary.empty() && l.rfind("SUMMARY: ", 0) == 0) summary = l;
        if (runtimeError.empty() && contains(l, kRuntimeError)) runtimeError = l;
        if (error.empty() && contains(l, "ERROR: ") && contains(l, "Sanitizer")) error = l;
    }
    if (leak) {
        o.kind = Kind::Sanitizer;
        o.signature = leakSignature(lines);
    } else if (!summary.empty() || !runtimeError.empty() || !error.empty()) {
        // "SUMMARY: AddressSanitizer: heap-use-after-free /src/x.cpp:12:5 in f";
        // a runtime error without one (no halt_on_error) by its place and kind.
        o.kind = Kind::Sanitizer;
        // A runtime error is cut just after the marker, since the text behind it can quote values:
        // "x.cpp:12:5: runtime error: signed integer overflow: ..." becomes "x.cpp:12:5: runtime
        // error". An error line is cut in front instead, dropping the process id before "ERROR: ".
        if (!summary.empty())
            o.signature = std::string(summary);
        else if (!runtimeError.empty())
            o.signature =
                std::string(runtimeError.substr(0, runtimeError.find(kRuntimeError) + kRuntimeError.size()));
        else
            o.signature = std::string(error.substr(error.find("ERROR: ")));
    } else if (timedOut) {
        // Must be tested before the signal case: runSim ends a late child with SIGKILL, so its
        // wait status would otherwise read as a signal.
        o.kind = Kind::Timeout;
        o.signature = "no end in the time allowed";
    } else if (WIFSIGNALED(waitStatus)) {
        o.kind = Kind::Signal;
        const int sig = WTERMSIG(waitStatus);
        o.signature = "signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    } else if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0) {
        o.kind = Kind::Exit;
        o.signature = "exit status " + std::to_string(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1);
    } else if (!lines.empty()) {
        o.kind = Kind::Message;
        o.signature = "printed: " + std::string(lines.front());
    }
    return o;
}

Outcome runSim(const SimLaunch& launch, const std::vector<std::string>& lines, const std::string& folder,
               double timeoutSeconds, std::string* trace) {
    Outcome failedToStart;
    failedToStart.kind = Kind::Exit;
    failedToStart.signature = "the runner did not start";
    if (!makeFolder(folder)) {
        failedToStart.report = "cannot make the folder '" + folder + "'\n";
        return failedToStart;
    }
    // These paths may be relative to the parent's working folder, so the child opens its error
    // file before it changes folder. A relative program path, by contrast, is resolved after the
    // change.
    const std::string script = folder + "/session.script";
    const std::string errFile = folder + "/stderr.txt";
    const std::string traceFile = folder + "/trace.jsonl";
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << '\n';
        // Flushing here brings out a failed open or a full disk before anything is started.
        if (!out.flush()) {
            failedToStart.report = "cannot write '" + script + "'\n";
            return failedToStart;
        }
    }
    std::error_code ec;
    // Without this, a run that dies early would hand back the trace of the run before it in the
    // same folder.
    std::filesystem::remove(traceFile, ec);
    const std::vector<std::string> args =
        arguments(launch, "session.script", trace ? "trace.jsonl" : nullptr);
    // Built before the fork because allocating is not async-signal-safe. The pointers lead into
    // the strings of `args`, which must not change until the exec.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        failedToStart.report = std::string("fork: ") + std::strerror(errno) + "\n";
        return failedToStart;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // Close-on-exec applies to these two descriptors but not to the copies dup2 makes, so the
        // program inherits 1 and 2 without the spare ones.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (err < 0 || null < 0 || ::dup2(null, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    bool timedOut = false;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, so the loop can watch the deadline between
        // naps of a millisecond.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            // The killed child still has to be reaped; waiting here also means it has stopped
            // writing before its error file is read.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Outcome o = classify(status, timedOut, readAll(errFile));
    // 127 is the status the child gives when its setup or the exec fails.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && !timedOut && o.kind == Kind::Exit)
        o.report += "could not start '" + launch.program + "'\n";
    if (trace) *trace = readAll(traceFile);
    return o;
}

std::string replayCommand(const SimLaunch& launch, const std::string& script) {
    std::string out;
    for (const std::string& a : arguments(launch, script, nullptr)) out += (out.empty() ? "" : " ") + a;
    return out;
}

} // namespace chores::soak

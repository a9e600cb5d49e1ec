/*
 * Plans, plays and reports the soak. readSoakOptions merges the environment and the command line,
 * and runSoak hands the result to a SoakRun, which first surveys the screens for touch targets and
 * then plays generated sessions in turn until a line count or a time is reached. Each session goes
 * through check, which runs it, validates its trace and may run it again to compare. The first
 * failure ends the run: the script is saved whole, shrunk by replaying candidates through the same
 * check, and saved again with its replay line.
 */
#include "tests/soak/Soak.h"

#include "tests/hosts/sim_json_reader.h"
#include "tests/soak/ScriptReducer.h"
#include "tests/soak/SimProcess.h"
#include "tests/soak/SoakRandom.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include <unistd.h>

namespace chores::soak {

const std::vector<std::string> kScreens = {"HelloWorld",  "LevelScreen",  "MarketScene",
                                           "RecycleArea", "FruitCutting", "CleanningView"};
// Sessions choose their size by index into this list, so adding or reordering entries changes
// which sessions a seed stands for. The same holds for the order of the screens above.
const std::vector<FrameSize> kSizes = {{2048, 1152}, {1080, 2340}, {2340, 1080},
                                       {1024, 768},  {800, 480},   {7, 3}};

std::string soakUsage() {
    // A fresh set of options supplies the defaults printed below, so the text follows changes to
    // the struct.
    const SoakOptions d;
    return "usage: chores-soak --sim RUNNER [--screen CLASS]... [--seed N] [--events N | --seconds S]\n"
           "                   [--session-events N] [--out DIR] [--keep DIR] [--reduce-seconds S]\n"
           "  --sim RUNNER        the chores-sim that plays the sessions\n"
           "  --screen CLASS      start sessions on this screen only (again for more; default: all six)\n"
           "  --seed N            the run's seed (default " +
           std::to_string(d.seed) +
           ", or CHORES_SOAK_SEED)\n"
           "  --events N          script lines to play in all, in whole sessions (default " +
           std::to_string(d.events) +
           ",\n"
           "                      or CHORES_SOAK_EVENTS)\n"
           "  --seconds S         play sessions until S seconds have passed instead (or "
           "CHORES_SOAK_SECONDS)\n"
           "  --session-events N  script lines per session (default " +
           std::to_string(d.sessionEvents) +
           ")\n"
           "  --out DIR           where a failing session's scripts are written (default: here)\n"
           "  --keep DIR          write every session's script to DIR as well, with its replay line\n"
           "  --reduce-seconds S  time allowed for shrinking a failing script (default " +
           std::to_string(std::lround(d.reduceSeconds)) + ")\n";
}

namespace {

using Clock = std::chrono::steady_clock;
using Kind = Outcome::Kind;

// Seconds a session may take at least this many frames a second; the
// slowest build here plays several thousand.
constexpr double kSlowestFramesPerSecond = 500;
// Every this many sessions of a screen (and its first) is played twice.
constexpr int kReplayEvery = 16;

// The whole text has to be used up, so "12x", " 12" and "+12" are refused, as is a number too
// large for T or a minus sign for an unsigned one.
template <class T> bool readNumber(const std::string& text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// strtod accepts "nan" and "inf", hence the check for a finite value. `out` is overwritten even
// when the text is refused, so callers must stop on false.
bool readSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0;
}

// FNV-1a rather than std::hash, whose values differ between standard libraries; a seed would then
// name other sessions in another build.
std::uint64_t nameHash(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string sizeText(FrameSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number of the first trace line that is not one whole JSON object with
// its frame, or 0 when all are.
std::size_t firstBadTraceLine(const std::string& trace) {
    // Line numbers count from 1, which leaves 0 free to mean that nothing was wrong. An empty
    // trace has no bad line. A last line without its newline is bad even if it would parse,
    // because the runner may have stopped in the middle of it.
    std::size_t lineNo = 0, pos = 0;
    while (pos < trace.size()) {
        ++lineNo;
        const std::size_t end = trace.find('\n', pos);
        if (end == std::string::npos) return lineNo; // cut short
        const auto v = sim::test::JsonReader::parse(std::string_view(trace).substr(pos, end - pos));
        const sim::test::Json* frame = v ? v->get("frame") : nullptr;
        if (!frame || frame->type != sim::test::Json::Type::Number) return lineNo;
        pos = end + 1;
    }
    return 0;
}

std::string lineOf(const std::string& text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 1; i < n && pos != std::string::npos; ++i) {
        pos = text.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    if (pos == std::string::npos || pos >= text.size()) return "(none)";
    return text.substr(pos, text.find('\n', pos) - pos);
}

// When one text is the start of the other, the result is the line where the shorter one stops:
// "x\n" against "x\ny\n" gives 2.
std::size_t firstDifferentLine(const std::string& a, const std::string& b) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return line;
        if (a[i] == '\n') ++line;
    }
    return line;
}

// Holds one soak from survey to summary. The survey has to run before the sessions, since it fills
// the targets they are generated from, and timeout_ has to be set before check, which reads it for
// first runs and shrinking trials alike.
class SoakRun {
  public:
    SoakRun(const SoakOptions& o, std::ostream& out) : o_(o), out_(out), timeout_(o.minTimeout) {}

    int run() {
        // Everything that can be refused is refused before the work folder is made, so a wrong
        // option leaves no folder of runs behind. These errors return 2, a failed survey or
        // session 1.
        const std::vector<std::string>& screens = o_.screens.empty() ? kScreens : o_.screens;
        for (const std::string& s : screens)
            if (std::find(kScreens.begin(), kScreens.end(), s) == kScreens.end())
                return setupError("--screen: unknown screen '" + s + "'");
        if (::access(o_.sim.c_str(), X_OK) != 0) return setupError("--sim: cannot run '" + o_.sim + "'");
        std::error_code ec;
        std::filesystem::create_directories(o_.out, ec);
        // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
        std::string pattern = o_.out + "/soak-work-XXXXXX";
        if (!::mkdtemp(pattern.data())) return setupError("cannot make a folder in '" + o_.out + "'");
        work_ = pattern;
        const int status = survey() ? sessions(screens) : 1;
        // Reached after failures too. The scripts worth keeping are written to the output folder,
        // not in here.
        std::filesystem::remove_all(work_, ec);
        return status;
    }

  private:
    int setupError(const std::string& what) {
        out_ << "chores-soak: " << what << "\n";
        return 2;
    }

    // Where each screen's buttons, litter and tools are, from two dumps of
    // it (before and after its opening animations).
    bool survey() {
        // Surveys every known screen even when only some were asked for, because each session is
        // also given the targets of all screens together.
        for (const std::string& screen : kScreens) {
            const SimLaunch launch{o_.sim, o_.seed, {1024, 768}, screen};
            const std::vector<std::string> lines{"wait 1", "dump survey-1.json", "wait 3",
                                                 "dump survey-2.json"};
            const std::string folder = work_ + "/survey";
            // The limit equals the starting value of timeout_, so if the survey fails, the
            // shrinking trials get the same time.
            const Outcome o = runSim(launch, lines, folder, o_.minTimeout);
            if (o.failed()) {
                failure("the survey of " + screen, "survey-" + screen, launch, lines, o);
                return false;
            }
            // A box seen in both dumps is stored once for its screen.
            std::vector<Box>& mine = targets_[screen];
            for (const char* dump : {"/survey-1.json", "/survey-2.json"})
                for (const Box& b : touchableBoxes(readFile(folder + dump)))
                    if (std::find(mine.begin(), mine.end(), b) == mine.end()) mine.push_back(b);
            every_.insert(every_.end(), mine.begin(), mine.end());
        }
        out_ << "soak: " << every_.size() << " touch targets on " << kScreens.size() << " screens\n";
        return true;
    }

    // The limit is looked at between sessions only, so the last one is always played out and the
    // total may pass it. A timed soak plays at least one session, however short the time.
    bool more(long long events, int played, Clock::time_point began) const {
        if (o_.seconds > 0)
            return played == 0 || std::chrono::duration<double>(Clock::now() - began).count() < o_.seconds;
        return events < o_.events;
    }

    int sessions(const std::vector<std::string>& screens) {
        const Clock::time_point began = Clock::now();
        long long events = 0;
        std::int64_t frames = 0;
        int played = 0;
        std::vector<std::string> sizesSeen;
        out_ << "soak: seed " << o_.seed << ", sessions of " << o_.sessionEvents << " events on";
        for (const std::string& s : screens) out_ << " " << s;
        out_ << std::endl;
        for (; more(events, played, began); ++played) {
            // Screens take turns: with all six, session 13 falls on index 1, LevelScreen, as its
            // number k = 2.
            const std::string& screen = screens[static_cast<std::size_t>(played) % screens.size()];
            const int k = played / static_cast<int>(screens.size()); // this screen's session number
            // The place in the full list, not in the chosen one. With the seed made from the
            // screen's name and k, this gives session k of a screen the same content and size
            // whichever other screens are played.
            const auto place = std::find(kScreens.begin(), kScreens.end(), screen) - kScreens.begin();
            SessionSpec spec;
            spec.seed = mixSeed(o_.seed, nameHash(screen) + static_cast<std::uint64_t>(k));
            spec.start = screen;
            // The size moves on by one each session, and screens start at different sizes:
            // LevelScreen is at place 1, so its session 2 takes index 3, which is 1024x768.
            spec.size = kSizes[static_cast<std::size_t>(place + k) % kSizes.size()];
            spec.events = o_.sessionEvents;
            const std::vector<std::string> lines = generateSession(spec, {targets_[screen], every_});
            std::string parseError;
            // A negative length means the script does not parse. That is a fault of the generator
            // and not of the runner, so it ends the soak as a setup error.
            const std::int64_t length = scriptFrames(lines, &parseError);
            if (length < 0) return setupError("a generated session does not parse: " + parseError);

            // The runner takes seeds below 2^63.
            const SimLaunch launch{o_.sim, spec.seed >> 1, spec.size, screen};
            // The allowance grows with the script: 9000 frames at 500 a second add 18 seconds to
            // the minimum, 78 in all with the default of 60.
            timeout_ = o_.minTimeout + static_cast<double>(length) / kSlowestFramesPerSecond;
            const bool twice = k % kReplayEvery == 0;
            const std::string name = screen + "-" + std::to_string(o_.seed) + "-" + std::to_string(k);
            // Written before the session is played, so the script is there whatever becomes of the
            // run.
            if (!o_.keep.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(o_.keep, ec);
                const std::string path = o_.keep + "/soak-" + name + ".script";
                writeScript(path,
                            "# " + replayCommand(launch, std::filesystem::absolute(path, ec).string()) + "\n",
                            lines);
            }
            const Outcome o = check(launch, lines, twice);
            if (o.failed()) {
                failure("session " + std::to_string(k) + " of " + screen + " with seed " +
                            std::to_string(o_.seed) + " at " + sizeText(spec.size),
                        name, launch, lines, o, twice);
                return 1;
            }
            // Counts the lines actually generated, which is also what the event limit is compared
            // with.
            events += static_cast<long long>(lines.size());
            frames += length;
            if (std::find(sizesSeen.begin(), sizesSeen.end(), sizeText(spec.size)) == sizesSeen.end())
                sizesSeen.push_back(sizeText(spec.size));
        }
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        out_ << "soak: seed " << o_.seed << ", " << (screens.size() == 1 ? screens.front() : "every screen")
             << ": " << played << " sessions, " << events << " events, " << frames << " frames ("
             << frames / 3600 << " min of play) at";
        for (const std::string& s : sizesSeen) out_ << " " << s;
        // Giving the total back as the limit stops at the same session: the count was still below
        // it before the last session and reaches it after. This turns a soak measured by time into
        // one that can be repeated.
        out_ << "; no failure in " << std::lround(took) << " s (the same sessions again: --seed " << o_.seed
             << " --events " << events << ")\n";
        return 0;
    }

    // One run, its trace checked; with `twice`, a second run must trace the
    // same.
    Outcome check(const SimLaunch& launch, const std::vector<std::string>& lines, bool twice) {
        // Stages run from the plainest failure to the subtlest, and the first one found is
        // returned. Traces are compared only when both runs ended well and the first trace was
        // sound.
        std::string trace;
        Outcome o = runSim(launch, lines, work_ + "/session", timeout_, &trace);
        if (o.failed()) return o;
        if (const std::size_t bad = firstBadTraceLine(trace)) {
            o.kind = Kind::BadTrace;
            o.signature = "a trace line that is not one whole JSON object";
            o.report = "trace line " + std::to_string(bad) + ": " + lineOf(trace, bad) + "\n";
            return o;
        }
        if (!twice) return o;
        std::string again;
        // Uses the same folder, so the first trace has to be in memory by now; runSim deletes the
        // file before it starts.
        o = runSim(launch, lines, work_ + "/session", timeout_, &again);
        if (o.failed() || again == trace) return o;
        const std::size_t line = firstDifferentLine(trace, again);
        o.kind = Kind::Differs;
        o.signature = "two runs traced differently";
        o.report = "trace line " + std::to_string(line) + ", first run:  " + lineOf(trace, line) +
                   "\ntrace line " + std::to_string(line) + ", second run: " + lineOf(again, line) + "\n";
        return o;
    }

    void writeScript(const std::string& path, const std::string& header,
                     const std::vector<std::string>& lines) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << header;
        for (const std::string& l : lines) f << l << '\n';
    }

    // Reports a failure and shrinks its script. `twice` must be what the failing check used,
    // because a failure that showed only in the second run would not come back from single runs.
    void failure(const std::string& what, const std::string& name, const SimLaunch& launch,
                 const std::vector<std::string>& lines, const Outcome& o, bool twice = false) {
        out_ << "soak: " << what << " failed: " << o.signature << "\n" << o.report;
        const std::string full = o_.out + "/soak-" + name + "-full.script";
        const std::string small = o_.out + "/soak-" + name + ".script";
        // The full script is saved before the shrinking starts, so it survives if that long step
        // is interrupted.
        writeScript(full, "# chores-soak: " + what + ", as played: " + o.signature + "\n", lines);
        out_ << "soak: shrinking the script (at most " << o_.reduceSeconds << " s)..." << std::endl;
        // A candidate counts only if it fails in the same way. Without the signature, shrinking
        // could drift from one crash to a different one that needs fewer commands.
        const StillFails stillFails = [&](const std::vector<std::string>& candidate) {
            const Outcome c = check(launch, candidate, twice || o.kind == Kind::Differs);
            return c.kind == o.kind && c.signature == o.signature;
        };
        // The time allowed becomes a fixed point on the steady clock, so it covers all the trials
        // together and not each one.
        const Reduction r = reduceScript(lines, stillFails,
                                         Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(o_.reduceSeconds)));
        // The path is made absolute because the replay is meant to be run from another folder.
        const std::string replay = replayCommand(launch, std::filesystem::absolute(small).string());
        std::string header = "# chores-soak: " + what + ": " + o.signature + "\n";
        header += "# Shrunk from " + std::to_string(lines.size()) + " to " + std::to_string(r.lines.size()) +
                  " commands in " + std::to_string(r.trials) + " runs" +
                  (r.finished ? "" : " (cut short by the time allowed)") +
                  ". Replay it from a scratch folder:\n";
        header += "#   " + replay + "\n";
        if (o.kind == Kind::Differs) header += "# twice, each with --trace, and compare the traces.\n";
        writeScript(small, header, r.lines);
        out_ << "soak: the whole session: " << std::filesystem::absolute(full).string() << "\n"
             << "soak: shrunk to " << r.lines.size()
             << " commands: " << std::filesystem::absolute(small).string() << "\n"
             << "soak: replay (from a scratch folder): " << replay << "\n";
    }

    // A reference, so the options must outlive this object; runSoak keeps them in a local for the
    // whole run.
    const SoakOptions& o_;
    std::ostream& out_;
    std::string work_;
    std::map<std::string, std::vector<Box>> targets_;
    // The targets of all screens in one list; a box found on two screens appears twice.
    std::vector<Box> every_;
    double timeout_; // seconds the current session may take
};

} // namespace

// The environment is read first so that the arguments can overwrite it. On an error `o` may
// already be partly filled in.
std::string readSoakOptions(const std::vector<std::string>& args, SoakOptions& o) {
    if (const char* v = std::getenv("CHORES_SOAK_SEED"); v && !readNumber(std::string(v), o.seed))
        return "CHORES_SOAK_SEED: '" + std::string(v) + "' is not a whole number";
    if (const char* v = std::getenv("CHORES_SOAK_EVENTS"); v && !readNumber(std::string(v), o.events))
        return "CHORES_SOAK_EVENTS: '" + std::string(v) + "' is not a whole number";
    if (const char* v = std::getenv("CHORES_SOAK_SECONDS"); v && !readSeconds(v, o.seconds))
        return "CHORES_SOAK_SECONDS: '" + std::string(v) + "' is not a number of seconds";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value, so whatever stands last without one is wrong: "--sim x
        // --seed" ends in "--seed needs a value".
        if (i + 1 == args.size())
            return a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument '" + a + "'";
        const std::string& v = args[++i];
        bool good = true;
        if (a == "--sim")
            o.sim = v;
        else if (a == "--screen")
            o.screens.push_back(v);
        else if (a == "--seed")
            good = readNumber(v, o.seed);
        else if (a == "--events") {
            // Since a time above zero takes precedence over the line count, it has to be cleared.
            // Between the two options the later one decides: "--events 10 --seconds 5" plays by
            // time, the reverse order by lines.
            good = readNumber(v, o.events);
            o.seconds = 0; // a length given here wins over a time from the environment
        } else if (a == "--seconds")
            good = readSeconds(v, o.seconds);
        else if (a == "--session-events")
            good = readNumber(v, o.sessionEvents) && o.sessionEvents > 0;
        else if (a == "--out")
            o.out = v;
        else if (a == "--keep")
            o.keep = v;
        else if (a == "--reduce-seconds")
            good = readSeconds(v, o.reduceSeconds);
        else
            return "unknown argument '" + a + "'";
        if (!good) return a + ": '" + v + "' is not a number it takes";
    }
    if (o.sim.empty()) return "--sim is missing";
    return {};
}

int runSoak(const SoakOptions& o, std::ostream& out) {
    // Each run starts in a folder of its own.
    SoakOptions absolute = o;
    std::error_code ec;
    // The child changes folder before the exec, so a relative runner path would no longer lead to
    // the program.
    absolute.sim = std::filesystem::weakly_canonical(std::filesystem::absolute(o.sim, ec), ec).string();
    return SoakRun(absolute, out).run();
}

} // namespace chores::soak

// The soak's own parts: the sessions it makes, the targets it reads from a
// dump, how it tells a failed run from a good one, how it shrinks a failing
// script, and whole soaks against a stand-in runner that fails on purpose.
#include "tests/soak/ScriptReducer.h"
#include "tests/soak/SessionGenerator.h"
#include "tests/soak/SimProcess.h"
#include "tests/soak/Soak.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace chores::soak {
namespace {

using Kind = Outcome::Kind;

// Splits on runs of whitespace, so no word is ever empty. A blank line gives an empty vector, so
// callers that read w[0] straight away need lines that hold at least one word.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Two screens' worth of targets: three boxes to start on, two more elsewhere.
TargetPool pool() {
    TargetPool p;
    p.first = {{100, 100, 80, 60}, {500, 300, 120, 120}, {900, 600, 60, 60}};
    // The start boxes are in both lists: `every` is a copy of `first` with two more boxes
    // appended.
    p.every = p.first;
    p.every.push_back({300, 500, 100, 50});
    p.every.push_back({20, 20, 40, 40});
    return p;
}

// --- sessions --------------------------------------------------------------

TEST(SoakSession, TheSameSpecGivesTheSameSessionAndAnotherSeedAnother) {
    SessionSpec spec{7, "RecycleArea", {2048, 1152}, 300};
    const auto a = generateSession(spec, pool());
    EXPECT_EQ(a, generateSession(spec, pool()));
    // The seed is the one field that changes, so a different session can come from nothing else in
    // the spec.
    spec.seed = 8;
    EXPECT_NE(a, generateSession(spec, pool()));
    EXPECT_EQ(a.size(), 300u);
}

TEST(SoakSession, EverySessionIsAScriptTheRunnerTakes) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed indexes both tables, each modulo its own length, so the index stays in range if
        // either table grows and the screen and size pairings change from seed to seed.
        const SessionSpec spec{seed, kScreens[seed % kScreens.size()], kSizes[seed % kSizes.size()], 250};
        const auto lines = generateSession(spec, pool());
        std::string error;
        // A count above zero doubles as the syntax check, since scriptFrames gives -1 for a script
        // it cannot read. The error text is there for the failure message.
        const std::int64_t frames = scriptFrames(lines, &error);
        EXPECT_GT(frames, 0) << "seed " << seed << ": " << error;
        EXPECT_EQ(lines.size(), 250u);
    }
}

TEST(SoakSession, ScriptFramesCountsAsTheRunnerPlays) {
    // wait 0.5 = 30, tap = 1, drag over 0.1 s = 6 moves + 1, frames 4.
    EXPECT_EQ(scriptFrames({"wait 0.5", "tap 1 2", "drag 1 2 3 4 0.1", "down 0 1 2", "frames 4", "back"}),
              30 + 1 + 7 + 4);
    std::string error;
    EXPECT_EQ(scriptFrames({"frames 2", "jump 3"}, &error), -1);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// What the soak claims to do, it does: several fingers down at once, every
// command, fingers on the screen's targets and beyond the edges.
TEST(SoakSession, SessionsHoldEveryKindOfEventAndSeveralFingersAtOnce) {
    std::map<std::string, int> commands;
    std::size_t mostDown = 0;
    int downs = 0, downsOnTarget = 0, downsOffScreen = 0, highIds = 0;
    const TargetPool p = pool();
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // A new set for each session, so fingers one session leaves down do not add to the next
        // one's count. Being a set, it also counts a repeated down of the same id once.
        std::set<std::string> down;
        for (const std::string& line : generateSession({seed, "MarketScene", {1024, 768}, 300}, p)) {
            const auto w = words(line);
            ++commands[w[0]];
            if (w[0] == "down") {
                down.insert(w[1]);
                const float x = std::stof(w[2]), y = std::stof(w[3]);
                ++downs;
                // There is no break after a hit, so overlapping boxes would count one down twice.
                // The three start boxes lie apart (x 100-180, 500-620 and 900-960), which keeps
                // this to one hit per down; keep it so when changing pool().
                for (const Box& b : p.first)
                    if (x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height) ++downsOnTarget;
                if (x < 0 || x > 1024 || y < 0 || y > 768) ++downsOffScreen;
                if (std::stoll(w[1]) >= 4) ++highIds;
            } else if (w[0] == "up" || w[0] == "cancel") {
                // Erasing an id that is not down does nothing, so a stray up or cancel cannot
                // upset the count.
                down.erase(w[1]);
            }
            mostDown = std::max(mostDown, down.size());
        }
    }
    // operator[] makes a zero entry for a command that was not seen, so a missing one fails the
    // check by name instead of throwing.
    for (const char* c : {"down", "move", "up", "cancel", "tap", "drag", "frames", "wait", "back",
                          "background", "foreground", "surface", "dump", "screenshot"})
        EXPECT_GT(commands[c], 0) << c;
    EXPECT_GE(mostDown, 4u);
    // The start boxes cover 4800 + 14400 + 3600 = 22800 of 1024 x 768 = 786432 square points,
    // about 3%. Asking for more than a quarter of the downs therefore shows aiming, not luck.
    EXPECT_GT(downsOnTarget * 4, downs); // well over the share random points would hit
    EXPECT_GT(downsOffScreen, 0);
    EXPECT_GT(highIds, 0);
}

// --- targets from a dump ---------------------------------------------------

TEST(SoakTargets, VisibleSmallThingsOnScreenEachOnce) {
    const std::string dump =
        R"({"frame":3,"root":{"kind":"scene","visible":true,"box":[0,0,1024,768],"children":[
        {"kind":"sprite","visible":true,"box":[0,0,1024,768],"children":[]},
        {"kind":"item","visible":true,"box":[10,20,50,40],"children":[
            {"kind":"sprite","visible":true,"box":[10,20,50,40],"children":[]}]},
        {"kind":"layer","visible":false,"box":[0,0,1024,768],"children":[
            {"kind":"sprite","visible":true,"box":[300,300,50,50],"children":[]}]},
        {"kind":"sprite","visible":true,"box":[2000,100,50,50],"children":[]},
        {"kind":"label","visible":true,"box":[600,600,50,20],"children":[]},
        {"kind":"sprite","visible":true,"box":[700,100,30,60],"children":[]}]}})";
    // Left out are the two boxes as large as the screen, the visible sprite under a hidden layer,
    // the sprite at x 2000 and the label. The item and its child sprite share a box, which is
    // listed once. The comparison is ordered, so boxes must come in the order the dump names them.
    const std::vector<Box> want{{10, 20, 50, 40}, {700, 100, 30, 60}};
    EXPECT_EQ(touchableBoxes(dump), want);
    // Text that is not JSON and a dump with no root both give an empty list, not an exception.
    EXPECT_TRUE(touchableBoxes("not a dump").empty());
    EXPECT_TRUE(touchableBoxes(R"({"frame":1})").empty());
}

// --- telling a failed run ----------------------------------------------------

int exited(int status) {
    // Builds a wait status as POSIX systems such as Linux lay it out: the exit code sits in the
    // second byte, and zero low bits mean a normal exit. exited(2) is 512, while a bare signal
    // number such as SIGSEGV in the low bits means the process was killed by it.
    return status << 8;
}

// The signature expected from this is the SUMMARY line, which holds neither the process id nor the
// memory address, both of which change from run to run.
const char kUseAfterFree[] =
    "=================================================================\n"
    "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010 at pc 0x55d0\n"
    "READ of size 4 at 0x602000000010 thread T0\n"
    "    #0 0x55d0c1 in eng::Node::visit() /src/engine/nodes/Node.cpp:120:9\n"
    "SUMMARY: AddressSanitizer: heap-use-after-free /src/engine/nodes/Node.cpp:120:9 in eng::Node::visit()\n";
// Has no SUMMARY line. The expected signature is the source position up to "runtime error", so the
// operand values after it do not matter.
const char kOverflow[] = "/src/game/levels/fruit/FruitCutting.cpp:88:21: runtime error: signed integer "
                         "overflow: 2147483647 + 1 cannot be represented in type 'int'\n";

// Both the size and the address vary here, and the SUMMARY line repeats the size, so that line
// cannot identify a leak. The signature comes instead from the first frame past operator new,
// where the memory was asked for.
std::string leak(int bytes, const char* address) {
    return "==77==ERROR: LeakSanitizer: detected memory leaks\n\n"
           "Direct leak of " +
           std::to_string(bytes) + " byte(s) in 1 object(s) allocated from:\n    #0 " + address +
           " in operator new(unsigned long) (/usr/lib/libasan.so.8+0xdb)\n    #1 " + address +
           " in eng::Sprite::create() /src/engine/nodes/Sprite.cpp:31:5\n\nSUMMARY: AddressSanitizer: " +
           std::to_string(bytes) + " byte(s) leaked in 1 allocation(s).\n";
}

// status, timedOut and err go into classify(); kind and signature are what must come out, and name
// labels a failing row.
struct ClassifyRow {
    const char* name;
    int status;
    bool timedOut;
    std::string err;
    Kind kind;
    std::string signature;
};

TEST(SoakClassify, EachWayARunEnds) {
    // The rows also fix which sign wins. A sanitizer report beats both the abort signal and a zero
    // exit status, a timeout beats the SIGKILL that ended the run, and a nonzero exit beats the
    // text printed with it. Output on an otherwise good exit still counts as a failure, signed by
    // its first line.
    const ClassifyRow rows[] = {
        {"clean", exited(0), false, "", Kind::Ok, ""},
        {"bad input", exited(2), false, "line 3: unknown command 'x'\n", Kind::Exit, "exit status 2"},
        {"crash", SIGSEGV, false, "", Kind::Signal, "signal 11 (Segmentation fault)"},
        {"address", SIGABRT, false, kUseAfterFree, Kind::Sanitizer,
         "SUMMARY: AddressSanitizer: heap-use-after-free /src/engine/nodes/Node.cpp:120:9 in "
         "eng::Node::visit()"},
        {"undefined", exited(0), false, kOverflow, Kind::Sanitizer,
         "/src/game/levels/fruit/FruitCutting.cpp:88:21: runtime error"},
        {"leak", exited(23), false, leak(48, "0x4f00"), Kind::Sanitizer,
         "LeakSanitizer: leak allocated in eng::Sprite::create() /src/engine/nodes/Sprite.cpp:31:5"},
        {"hang", SIGKILL, true, "", Kind::Timeout, "no end in the time allowed"},
        {"chatter", exited(0), false, "missing image: x.png\nmore\n", Kind::Message,
         "printed: missing image: x.png"},
    };
    for (const ClassifyRow& r : rows) {
        const Outcome o = classify(r.status, r.timedOut, r.err);
        EXPECT_EQ(o.kind, r.kind) << r.name;
        EXPECT_EQ(o.signature, r.signature) << r.name;
        EXPECT_EQ(o.failed(), r.kind != Kind::Ok) << r.name;
        // An empty string is found in any text, so the check would prove nothing for rows without
        // output. For the rest, the first 20 characters are enough to show that the report carries
        // the output.
        if (!r.err.empty()) {
            EXPECT_NE(o.report.find(r.err.substr(0, 20)), std::string::npos) << r.name;
        }
    }
}

// Shrinking a leaking script changes how much leaks; it is still that leak.
TEST(SoakClassify, ALeakKeepsItsSignatureWhateverItsSize) {
    EXPECT_EQ(classify(exited(23), false, leak(48, "0x4f00")).signature,
              classify(exited(23), false, leak(4096, "0x7a10")).signature);
}

// --- shrinking ----------------------------------------------------------------

using TimePoint = std::chrono::steady_clock::time_point;
// A deadline far enough off that it should not cut a reduction short. The steady clock is not
// moved by changes to the system time.
TimePoint later() {
    return std::chrono::steady_clock::now() + std::chrono::minutes(5);
}

// Order matters: a surface counts after a background, not before it. Other lines may stand between
// the two without changing the answer.
bool backgroundThenSurface(const std::vector<std::string>& lines) {
    bool background = false;
    for (const std::string& l : lines) {
        if (l == "background") background = true;
        if (l == "surface" && background) return true;
    }
    return false;
}

TEST(SoakReduce, KeepsOnlyTheLinesTheFailureNeeds) {
    std::vector<std::string> lines;
    // Gives 200 different lines, so the indexes below can be overwritten without creating
    // accidental duplicates.
    for (int i = 0; i < 200; ++i) lines.push_back("frames " + std::to_string(i + 1));
    lines[37] = "background";
    lines[41] = "surface"; // the first surface after the background
    lines[150] = "surface";
    lines[12] = "surface"; // before it: harmless
    const Reduction r = reduceScript(lines, backgroundThenSurface, later());
    EXPECT_EQ(r.lines, (std::vector<std::string>{"background", "surface"}));
    EXPECT_TRUE(r.finished);
    // Trying each of the 200 lines alone would already cost 200 trials.
    EXPECT_LT(r.trials, 200); // chunks first, not line by line
}

TEST(SoakReduce, HalvesWaitsAndFramesWhileTheFailureStays) {
    // Fails when at least 5 s pass after a back key.
    const StillFails longAfterBack = [](const std::vector<std::string>& lines) {
        // -1 means no back key yet. The time starts from 0 at the back line, so waits before it do
        // not count, and a script without one ends at -1 and never reaches 5.
        double after = -1;
        for (const std::string& l : lines) {
            const auto w = words(l);
            if (w[0] == "back") after = 0;
            if (after >= 0 && w[0] == "wait") after += std::stod(w[1]);
            if (after >= 0 && w[0] == "frames") after += std::stod(w[1]) / 60;
        }
        return after >= 5;
    };
    const Reduction r =
        reduceScript({"frames 10", "back", "tap 1 2", "wait 20", "frames 600"}, longAfterBack, later());
    // After the back key, wait 20 gives 20 s and frames 600 gives 600 / 60 = 10 s, so either would
    // do alone. The wait is what stays, halved from 20 to 10 to 5; a further halving to 2.5 falls
    // below 5 and no longer fails.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"back", "wait 5"}));
}

TEST(SoakReduce, AFailureOfTheStartAloneShrinksToNothing) {
    // This predicate fails even for an empty script, so the reducer has to go as far as trying no
    // lines at all.
    const Reduction r = reduceScript(
        {"tap 1 2", "back", "wait 1"}, [](const std::vector<std::string>&) { return true; }, later());
    EXPECT_TRUE(r.lines.empty());
}

TEST(SoakReduce, StopsAtTheDeadlineWithWhatItHas) {
    // "frames 3" could be dropped, so getting the lines back untouched shows that no shrinking
    // took place.
    const std::vector<std::string> lines{"background", "frames 3", "surface"};
    int calls = 0;
    const Reduction r = reduceScript(
        lines,
        [&calls](const std::vector<std::string>& c) {
            ++calls;
            return backgroundThenSurface(c);
        },
        std::chrono::steady_clock::now() - std::chrono::seconds(1));
    // The deadline passed a second before the call: the predicate is not run once, the input comes
    // back as it was, and finished tells the caller it may not be minimal.
    EXPECT_EQ(r.lines, lines);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(r.finished);
}

// --- whole soaks against a stand-in runner ----------------------------------------

class SoakRunTest : public ::testing::Test {
  protected:
    // The variable belongs to the whole test process, so a mode left set would carry over into
    // later tests.
    void TearDown() override { ::unsetenv("SOAK_FAKE_SIM"); }

    int soak(const char* mode, long long events) {
        ::setenv("SOAK_FAKE_SIM", mode, 1);
        // The seed is left at its default, which the tests below expect to be 1 in the text and in
        // the file names.
        SoakOptions o;
        o.sim = SOAK_FAKE_SIM;
        o.screens = {"RecycleArea"};
        o.events = events;
        o.out = out.path();
        o.reduceSeconds = 120;
        std::ostringstream text;
        const int status = runSoak(o, text);
        said = text.str();
        return status;
    }

    std::vector<std::string> scripts() const {
        std::vector<std::string> out_;
        for (const auto& e : std::filesystem::directory_iterator(out.path()))
            out_.push_back(e.path().filename().string());
        // Directory iteration has no set order, and the crash test picks files by position.
        std::sort(out_.begin(), out_.end());
        return out_;
    }

    // Sorts a saved script into its comment lines, appended to *header, and its commands, returned
    // in order. header must not be null and should start empty. A file that cannot be opened gives
    // no lines.
    static std::vector<std::string> commandsOf(const std::string& path, std::string* header) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l[0] == '#')
                *header += l + "\n";
            else
                lines.push_back(l);
        }
        return lines;
    }

    eng::test::TempDir out;
    std::string said;
};

TEST_F(SoakRunTest, AGoodRunSaysItsSeedAndLengthAndLeavesNothing) {
    EXPECT_EQ(soak("", 600), 0) << said;
    // 600 events over 4 sessions is 150 each, the same length as the full script the crash test
    // finds.
    EXPECT_NE(said.find("seed 1, RecycleArea: 4 sessions, 600 events"), std::string::npos) << said;
    EXPECT_NE(said.find("no failure"), std::string::npos) << said;
    EXPECT_TRUE(scripts().empty());
}

TEST_F(SoakRunTest, ACrashIsShrunkToTheScriptThatReplaysIt) {
    ASSERT_EQ(soak("crash", 6000), 1) << said;
    const auto files = scripts();
    // ASSERT, not EXPECT, because files[0] and files[1] are read below and must exist.
    ASSERT_EQ(files.size(), 2u) << said;
    EXPECT_NE(said.find("signal 6"), std::string::npos) << said;
    // soak-RecycleArea-1-K-full.script and soak-RecycleArea-1-K.script
    const std::string& full = files[0];
    const std::string& small = files[1];
    EXPECT_EQ(small.rfind("soak-RecycleArea-1-", 0), 0u);
    // ".script" is 7 characters, so cutting them leaves the stem both names share.
    EXPECT_EQ(full, small.substr(0, small.size() - 7) + "-full.script");
    std::string header, fullHeader;
    EXPECT_EQ(commandsOf(out / small, &header), (std::vector<std::string>{"background", "surface"}));
    EXPECT_EQ(commandsOf(out / full, &fullHeader).size(), 150u);
    EXPECT_NE(header.find(std::string(SOAK_FAKE_SIM) + " --seed "), std::string::npos) << header;
    EXPECT_NE(header.find("--start RecycleArea " + (out / small)), std::string::npos) << header;
    // The line it names replays the crash.
    SimLaunch launch{SOAK_FAKE_SIM, 1, {1024, 768}, "RecycleArea"};
    // The crash mode soak() set stays in the environment until TearDown, so this replay runs under
    // the same mode.
    EXPECT_EQ(runSim(launch, {"background", "surface"}, out / "replay", 30).signature, "signal 6 (Aborted)");
}

TEST_F(SoakRunTest, TwoRunsThatTraceDifferentlyFail) {
    EXPECT_EQ(soak("differ", 150), 1) << said;
    EXPECT_NE(said.find("two runs traced differently"), std::string::npos) << said;
    // The output must show some of the trace text itself, not just the verdict.
    EXPECT_NE(said.find("\"pid\":"), std::string::npos) << said;
}

TEST(SoakOptionsTest, TheCommandLineWinsOverTheEnvironment) {
    ::setenv("CHORES_SOAK_SECONDS", "30", 1);
    ::setenv("CHORES_SOAK_SEED", "9", 1);
    SoakOptions o;
    // An empty string means success. The checks are EXPECTs so that a failing one does not return
    // early and skip the unsetenv calls at the end.
    EXPECT_EQ(readSoakOptions({"--sim", "x"}, o), "");
    EXPECT_EQ(o.seconds, 30);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(readSoakOptions({"--sim", "x", "--events", "50", "--seed", "4"}, o), "");
    // o still holds the 30 seconds from the first call and the environment still asks for them. A
    // length given on the command line has to clear the time limit, not run beside it.
    EXPECT_EQ(o.seconds, 0);
    EXPECT_EQ(o.events, 50);
    EXPECT_EQ(o.seed, 4u);
    ::setenv("CHORES_SOAK_SEED", "many", 1);
    EXPECT_NE(readSoakOptions({"--sim", "x"}, o).find("CHORES_SOAK_SEED"), std::string::npos);
    ::unsetenv("CHORES_SOAK_SECONDS");
    ::unsetenv("CHORES_SOAK_SEED");
    // Made after the variables are unset; with the seed still "many" the call would report that
    // instead of the missing --sim.
    SoakOptions none;
    EXPECT_EQ(readSoakOptions({}, none), "--sim is missing");
    // An option at the end of the list is reported by name instead of reading past the last
    // argument.
    EXPECT_EQ(readSoakOptions({"--sim", "x", "--events"}, none), "--events needs a value");
}

} // namespace
} // namespace chores::soak

// A real chores-sim run killed mid-way, as a crash or kill -9 ends one: its
// trace ends on a whole line, and the next run removes the temporary folder
// the killed one could not.
#include "sim_json_reader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace chores::sim::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    return out;
}

// Starts chores-sim on the demo with `script`, its temporary folders in `tmp`.
pid_t startRun(const std::string& tmp, const std::string& trace, const std::string& script) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const char* argv[] = {CHORES_SIM_EXE, "--start",      "DemoScene", "--trace",
                          trace.c_str(),  script.c_str(), nullptr};
    ::execv(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

TEST(SimKillTest, AKilledRunLeavesAWholeTraceAndTheNextStartRemovesItsFolder) {
    eng::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    // Far longer than the test waits: a tap on the play button (an effect,
    // a host call and a new scene: three lines) every 10 s of play.
    std::string longScript;
    for (int i = 0; i < 20000; ++i) longScript += "tap 512 200\nwait 10\n";
    const std::string script = dir.write("long.script", longScript);
    const std::string trace = dir / "trace.jsonl";

    const pid_t run = startRun(tmp, trace, script);
    ASSERT_GT(run, 0);
    // Killed once a few hundred lines are out, at no particular line.
    constexpr std::size_t kLinesBeforeTheKill = 300;
    bool exited = false;
    for (int polls = 0; polls < 4000 && !exited; ++polls) {
        const std::string text = readFile(trace);
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= kLinesBeforeTheKill)
            break;
        int status = 0;
        exited = ::waitpid(run, &status, WNOHANG) == run;
        ::usleep(5000);
    }
    ASSERT_FALSE(exited) << "the run ended before it could be killed";
    ::kill(run, SIGKILL);
    const int status = waitFor(run);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const std::string text = readFile(trace);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), '\n') << "the trace ends mid-line: ..."
                                 << text.substr(text.size() > 80 ? text.size() - 80 : 0);
    std::istringstream in(text);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        const auto json = JsonReader::parse(line);
        ASSERT_TRUE(json && json->has("frame") && json->has("ev")) << "line " << lines + 1 << ": " << line;
    }
    EXPECT_GE(lines, kLinesBeforeTheKill);

    // The killed run's folder is still there, until the next run starts.
    const std::vector<std::string> left = namesIn(tmp);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("chores-sim-", 0), 0u) << left[0];
    const std::string shortScript = dir.write("short.script", "frames 1\n");
    const int next = waitFor(startRun(tmp, dir / "next.jsonl", shortScript));
    EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << "status " << next;
    EXPECT_TRUE(namesIn(tmp).empty()) << "left: " << (namesIn(tmp).empty() ? "" : namesIn(tmp)[0]);
}

} // namespace
} // namespace chores::sim::test

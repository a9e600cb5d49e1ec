// The runner's temporary folders: one a run, gone when the run ends, and the
// ones of killed runs removed at the next start, without touching anything
// that is not surely a dead run's.
#include "hosts/sim/TempFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace chores::sim::test {
namespace {

namespace fs = std::filesystem;

// Points the system's temporary folder at a fresh folder of this test's,
// so the sweeps see only what the test puts there.
class SimTempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(base.path().empty());
        if (const char* old = std::getenv("TMPDIR")) saved = old;
        ::setenv("TMPDIR", base.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", saved.c_str(), 1);
    }

    // A folder as a run killed after making it leaves it: marked, unlocked.
    std::string deadRun(const std::string& name) const {
        const std::string folder = base / name;
        fs::create_directory(folder);
        std::ofstream(folder + "/owner") << "chores-sim run, process 1\n";
        std::ofstream(folder + "/settings.xml") << "chores-settings 1\n";
        return folder;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(base.path())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    eng::test::TempDir base;
    std::string saved;
};

TEST_F(SimTempFolderTest, AFolderIsFreshLockedAndGoneWithItsRun) {
    std::string path;
    {
        TempFolder folder;
        path = folder.path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(base.path()));
        EXPECT_EQ(fs::path(path).filename().string().rfind("chores-sim-", 0), 0u) << path;
        EXPECT_TRUE(fs::exists(path + "/owner"));
        // Another start while this run lives leaves its folder alone.
        TempFolder::removeStale(base.path(), "chores-sim");
        EXPECT_TRUE(fs::exists(path + "/owner"));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SimTempFolderTest, AKilledRunsFolderGoesAtTheNextStart) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The run: makes its folder, says where, and waits to be killed.
        TempFolder folder;
        const std::string line = folder.path() + "\n";
        if (::write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    std::string path;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(pipeFds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(fs::exists(path)) << "killed, the run could not remove its folder";

    TempFolder next;
    EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_EQ(names(), std::vector<std::string>{fs::path(next.path()).filename()});
}

// Everything that is not surely a dead run's folder stays, whatever it holds.
TEST_F(SimTempFolderTest, OnlyUnheldMarkedFoldersOfOursGo) {
    const std::string elsewhere = deadRun("elsewhere");
    TempFolder live;
    const std::string liveName = fs::path(live.path()).filename();
    std::vector<std::string> kept = {"elsewhere", liveName};
    const auto keep = [&](const std::string& name) {
        kept.push_back(name);
        return base / name;
    };
    // Not marked: an older runner's, or one made a moment ago by a run
    // that does not hold its lock yet.
    fs::create_directory(keep("chores-sim-NoMark"));
    // Names mkdtemp does not make, and another prefix.
    for (const char* name :
         {"chores-sim-abc", "chores-sim-ABCDEFG", "chores-sim-AB_DEF", "chores-sim-ABCDEF.old",
          "chores-simABCDEFG", "sim-test-ABCDEF", "Chores-sim-ABCDEF"})
        deadRun(keep(name).substr(base.path().size() + 1));
    // A link of our name is never followed to the dead run it points at,
    // and a plain file of our name is no folder.
    fs::create_directory_symlink(elsewhere, keep("chores-sim-Linked"));
    std::ofstream(keep("chores-sim-AFile1")) << "owner\n";
    // Another user's, when this test may give a folder away.
    if (::geteuid() == 0) {
        const std::string theirs = deadRun(keep("chores-sim-Theirs").substr(base.path().size() + 1));
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }
    // And the two dead runs that must go.
    deadRun("chores-sim-Dead01");
    deadRun("chores-sim-dead02");

    TempFolder next;
    kept.push_back(fs::path(next.path()).filename());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(), kept);
    EXPECT_TRUE(fs::exists(elsewhere + "/owner")) << "the link's target is untouched";
    EXPECT_TRUE(fs::exists(live.path() + "/owner"));
}

} // namespace
} // namespace chores::sim::test

#include "engine/core/Log.h"
#include "engine/resources/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

using test::TempDir;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps embedded NULs that a plain std::string(const char*) would cut at.
template <std::size_t N> std::string bytesOf(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }
    TempDir tmp;
    std::string file = tmp / "settings";
};

TEST_F(SettingsTest, ValuesPersistAcrossStoresOnTheSameFile) {
    {
        SettingsStore first(file);
        EXPECT_TRUE(first.getBool("sound", true)) << "a fresh store has no values";
        first.setBool("sound", false);
        first.setBool("music", true);
        ASSERT_TRUE(first.flush());
    }
    SettingsStore second(file);
    EXPECT_FALSE(second.getBool("sound", true));
    EXPECT_TRUE(second.getBool("music", false));
    EXPECT_TRUE(second.getBool("never set", true));
    EXPECT_FALSE(second.getBool("never set", false));

    second.setBool("sound", true);
    ASSERT_TRUE(second.flush());
    EXPECT_TRUE(SettingsStore(file).getBool("sound", false));
    EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{"settings"}) << "no .tmp left behind";
}

TEST_F(SettingsTest, WritesStayInMemoryUntilFlush) {
    SettingsStore store(file);
    store.setBool("sound", true);
    EXPECT_TRUE(store.getBool("sound", false));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(SettingsStore(file).getBool("sound", false));
}

TEST_F(SettingsTest, FileFormatIsStable) {
    SettingsStore store(file);
    store.setBool("zeta", true);
    store.setBool("a key", false);
    store.setBool("back\\slash\nnew line", true);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file), "chores-settings 1\n0 a key\n1 back\\\\slash\\nnew line\n1 zeta\n");

    // A file written by hand in the same format reads back.
    tmp.write("hand", "chores-settings 1\n1 tutorial seen\n0 music\n");
    SettingsStore hand(tmp / "hand");
    EXPECT_TRUE(hand.getBool("tutorial seen", false));
    EXPECT_FALSE(hand.getBool("music", true));
}

TEST_F(SettingsTest, AnyKeyRoundTrips) {
    const std::vector<std::string> keys = {
        "with spaces",         "line\nbreak", "back\\slash", "\\n literally",        "trailing\\", "\n", "",
        "1 looks like a line", "crlf\r\n",    "caf\xc3\xa9", bytesOf("nul\0inside"),
    };
    {
        SettingsStore store(file);
        for (std::size_t i = 0; i < keys.size(); ++i) store.setBool(keys[i], i % 2 == 0);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore back(file);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        // The fallback is the opposite, so a key that did not load fails.
        EXPECT_EQ(back.getBool(keys[i], i % 2 != 0), i % 2 == 0);
    }
    const std::string text = slurp(file);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), keys.size() + 1)
        << "one line per key plus the header";
}

// Level select sets and flushes the same value every time it is built; only
// a flush that changes what the file holds may touch it. A write replaces
// the file by a rename (a new inode), never in place; a flush that writes
// nothing leaves the very same file. Each store flushes twice: the second
// flush has nothing new to say whatever the first did.
TEST_F(SettingsTest, FlushTouchesTheFileOnlyWhenAValueChanges) {
    using Sets = std::vector<std::pair<std::string, bool>>;
    const std::string saved = "chores-settings 1\n0 music\n1 sound\n";
    const struct {
        const char* what;
        const char* start; // the file before, or null for none
        Sets sets;
        const char* after; // the file after, or null for none
        bool writes;
    } cases[] = {
        {"nothing set", saved.c_str(), {}, saved.c_str(), false},
        {"the same value again", saved.c_str(), {{"sound", true}}, saved.c_str(), false},
        {"set and set back", saved.c_str(), {{"sound", false}, {"sound", true}}, saved.c_str(), false},
        {"a changed value", saved.c_str(), {{"sound", false}}, "chores-settings 1\n0 music\n0 sound\n", true},
        {"a new key",
         saved.c_str(),
         {{"tutorial", false}},
         "chores-settings 1\n0 music\n1 sound\n0 tutorial\n",
         true},
        {"no file, nothing set", nullptr, {}, nullptr, false},
        {"no file, a key set", nullptr, {{"sound", true}}, "chores-settings 1\n1 sound\n", true},
        {"a damaged file is mended", "chores-settings 1\n1 sou", {}, "chores-settings 1\n", true},
        {"a key twice: the last line wins, written once",
         "chores-settings 1\n0 sound\n1 sound\n",
         {},
         "chores-settings 1\n1 sound\n",
         true},
        {"keys out of order are put in order",
         "chores-settings 1\n1 sound\n0 music\n",
         {},
         saved.c_str(),
         true},
    };
    const auto inode = [this] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.start) tmp.write("settings", c.start);
        const auto before = inode();
        SettingsStore store(file);
        for (const auto& [key, value] : c.sets) store.setBool(key, value);
        ASSERT_TRUE(store.flush());
        const auto flushed = inode();
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(inode(), flushed) << "the second flush wrote";
        EXPECT_EQ(flushed != before, c.writes);
        ASSERT_EQ(std::filesystem::exists(file), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(slurp(file), c.after);
        }
        EXPECT_EQ(filesIn(tmp.path()).size(), c.after ? 1u : 0u) << "nothing left aside";
    }
}

TEST_F(SettingsTest, CorruptFileReadsAsEmptyAndCanBeOverwritten) {
    // Each file holds a well-formed "1 sound" line somewhere, so a reader that
    // keeps the good part of a damaged file is caught.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "sound is on, I think\n1 sound\n"},
        {"truncated mid-line", "chores-settings 1\n1 sound\n0 mus"},
        {"bad header", "chores-settings 2\n1 sound\n"},
        {"no header", "1 sound\n"},
        {"header without newline", "chores-settings 1"},
        {"binary", bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\n1 sound\n")},
        {"empty file", ""},
        {"bad value", "chores-settings 1\n1 sound\n2 music\n"},
        {"no space after value", "chores-settings 1\n1 sound\n1music\n"},
        {"bad escape", "chores-settings 1\n1 sound\n1 a\\x\n"},
        {"dangling backslash", "chores-settings 1\n1 sound\n1 a\\\n"},
        {"empty line", "chores-settings 1\n1 sound\n\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        tmp.write("settings", bytes);
        SettingsStore store(file);
        EXPECT_FALSE(store.getBool("sound", false));

        store.setBool("music", true);
        ASSERT_TRUE(store.flush());
        SettingsStore after(file);
        EXPECT_TRUE(after.getBool("music", false));
        EXPECT_FALSE(after.getBool("sound", false));
    }
}

TEST_F(SettingsTest, UnwritablePathIsReportedAndKeepsValues) {
    tmp.write("a file", "x");
    std::filesystem::create_directories(tmp / "a folder");
    std::vector<std::string> logged;
    setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    // Root ignores permission bits, so only paths no user can write are used.
    const struct {
        const char* what;
        std::string path;
        const char* step;   // the step that fails, as the report names it
        const char* reason; // the system's words for it
    } cases[] = {
        {"missing folder", tmp / "no/such/folder/settings", "cannot create ", "No such file or directory"},
        {"parent is a file", tmp / "a file/settings", "cannot create ", "Not a directory"},
        {"path is a folder", tmp / "a folder", "cannot rename ", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        SettingsStore store(c.path);
        store.setBool("sound", true);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.getBool("sound", false));
        const std::string& error = store.lastError();
        EXPECT_EQ(error.rfind(c.step + c.path + ".tmp.", 0), 0u) << error;
        EXPECT_EQ(error.substr(error.size() - std::string(c.reason).size()), c.reason) << error;
        EXPECT_EQ(logged, std::vector<std::string>{"settings: flush failed: " + error});
    }
    setLogSink(nullptr);
    EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"a file", "a folder"})) << "nothing left aside";
    EXPECT_TRUE(filesIn(tmp / "a folder").empty());

    // A good flush after a failed one clears the reason; nothing was set in
    // between, yet it writes what the failed one could not.
    SettingsStore store(file);
    store.setBool("sound", true);
    std::filesystem::create_directories(file);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.lastError().empty());
    std::filesystem::remove(file);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(slurp(file), "chores-settings 1\n1 sound\n");
}

// Two players of one user flush the same file over and over, each a whole
// state of its own that says which player and which flush it is and carries
// a check of both. Every read, theirs and a third process's, must find one
// of those states whole: a file that mixes the two either does not parse
// (every key missing) or fails the check. The folder is on a memory file
// system where there is one, so thousands of syncs take no time.
class TwoPlayers {
  public:
    static constexpr int kFlushes = 3000; // each
    static constexpr int kCountBits = 12; // 4096 > kFlushes
    static constexpr int kCheckBits = 12;

    // The state player `who` writes at its flush `n`.
    static void set(SettingsStore& s, int who, int n) {
        s.setBool("player", who == 1);
        for (int b = 0; b < kCountBits; ++b) s.setBool("count " + std::to_string(b), (n >> b) & 1);
        const unsigned c = check(who, n);
        for (int b = 0; b < kCheckBits; ++b) s.setBool("check " + std::to_string(b), (c >> b) & 1u);
    }

    struct Read {
        bool whole = false;
        int who = -1, n = -1;
    };
    // What a fresh store on `file` finds there.
    static Read read(const std::string& file) {
        const SettingsStore s(file);
        Read r;
        int n = 0;
        unsigned c = 0;
        bool all = present(s, "player");
        for (int b = 0; b < kCountBits; ++b) {
            all = all && present(s, "count " + std::to_string(b));
            n |= s.getBool("count " + std::to_string(b)) << b;
        }
        for (int b = 0; b < kCheckBits; ++b) {
            all = all && present(s, "check " + std::to_string(b));
            c |= static_cast<unsigned>(s.getBool("check " + std::to_string(b))) << b;
        }
        r.who = s.getBool("player") ? 1 : 0;
        r.n = n;
        r.whole = all && c == check(r.who, n);
        return r;
    }

  private:
    static unsigned check(int who, int n) {
        return (static_cast<unsigned>(n) * 2654435761u + static_cast<unsigned>(who) * 40503u) >> 20;
    }
    static bool present(const SettingsStore& s, const std::string& key) {
        return s.getBool(key, false) == s.getBool(key, true);
    }
};

// A player's exit status: what went wrong in any of its flushes.
enum PlayerExit { kAllWhole = 0, kFlushFailed = 1, kReadBroken = 2, kNoStart = 4 };

int playerFlushes(const std::string& file, int who, int startPipe) {
    char go = 0;
    if (::read(startPipe, &go, 1) != 1) return kNoStart;
    SettingsStore store(file);
    int status = kAllWhole;
    for (int n = 0; n < TwoPlayers::kFlushes; ++n) {
        TwoPlayers::set(store, who, n);
        if (!store.flush()) status |= kFlushFailed;
        // Once this player has flushed, there is always a whole file.
        if (!TwoPlayers::read(file).whole) status |= kReadBroken;
    }
    return status;
}

TEST(SettingsTwoPlayersTest, EveryReadSeesOneWholeStateAndTheLastWriteWins) {
    std::string base = "/dev/shm";
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path().string();
    std::string folder = base + "/chores-settings-test-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/settings.xml";

    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> players;
    for (int who = 0; who < 2; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            ::_exit(playerFlushes(file, who, start[0]));
        }
        players.push_back(pid);
    }
    ::close(start[0]);
    // Both start at once, so their flushes overlap from the first.
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);

    // A third process reads all the while.
    int reads = 0, broken = 0;
    std::vector<int> statuses;
    while (statuses.size() < players.size()) {
        if (std::filesystem::exists(file, ec)) {
            ++reads;
            broken += TwoPlayers::read(file).whole ? 0 : 1;
        }
        for (pid_t& pid : players) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                pid = 0;
            }
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{kAllWhole, kAllWhole}))
        << kFlushFailed << ": a flush failed; " << kReadBroken << ": a player read a broken file; "
        << kNoStart << ": never started";
    EXPECT_EQ(broken, 0) << "of " << reads << " reads by a third process";

    // The later of the two last renames is one player's last flush, whole.
    const TwoPlayers::Read last = TwoPlayers::read(file);
    EXPECT_TRUE(last.whole);
    EXPECT_EQ(last.n, TwoPlayers::kFlushes - 1);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"settings.xml"}) << "nothing left aside";
    std::filesystem::remove_all(folder, ec);
}

TEST_F(SettingsTest, OnWriteSeesEverySet) {
    SettingsStore store; // in memory only
    std::vector<std::pair<std::string, bool>> seen;
    store.onWrite = [&](const std::string& key, bool value) { seen.emplace_back(key, value); };
    store.setBool("sound", true);
    store.setBool("sound", true); // unchanged values are still writes
    store.setBool("music", false);
    const std::vector<std::pair<std::string, bool>> want = {
        {"sound", true}, {"sound", true}, {"music", false}};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(store.flush()) << "a store without a file has nothing to lose";
}

} // namespace
} // namespace eng

#include "engine/resources/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

TEST_F(SettingsTest, UnwritablePathReturnsFalseAndKeepsValues) {
    tmp.write("a file", "x");
    std::filesystem::create_directories(tmp / "a folder");
    // Root ignores permission bits, so only paths no user can write are used.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing folder", tmp / "no/such/folder/settings"},
        {"parent is a file", tmp / "a file/settings"},
        {"path is a folder", tmp / "a folder"},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        SettingsStore store(path);
        store.setBool("sound", true);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.getBool("sound", false));
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"a file", "a folder"}));
    EXPECT_TRUE(filesIn(tmp / "a folder").empty());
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

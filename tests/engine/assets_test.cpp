/*
 * Checks how asset names become files: a name is first judged by its text alone, then looked up in
 * a list of root folders in order, and the file found is read up to a size limit. The tests work
 * on real files in a temporary folder, with the root one level down so that files can also lie
 * beside it. resolve() and read() give the first match, findAll() gives the matches from all
 * roots, and a name that is refused looks to the caller like one that is missing.
 */
#include "engine/resources/AssetPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::TempDir;

class AssetPathsTest : public ::testing::Test {
  protected:
    // Stops the test if there is no temporary folder, before anything is created under an empty
    // path.
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        root = tmp / "art";
        std::filesystem::create_directories(root);
        paths.setRoots({root});
    }
    TempDir tmp;
    std::string root;
    AssetPaths paths;
};

TEST_F(AssetPathsTest, UnsafeNamesNeverResolveEvenWhenTheFileExists) {
    // Files a careless join would reach: next to the root and inside it.
    const std::string outside = tmp.write("secret.png", "outside");
    tmp.write("art/inside.png", "inside");
    tmp.write("art/sub/inside.png", "inside");
    // The files above exist, so a refusal must come from the name and not from a failed lookup.
    // The explicit lengths keep the zero bytes: 10 characters, the zero and 4 more make 15.
    const std::vector<std::string> names = {
        "",
        outside, // absolute path to a real file
        "/art/inside.png",
        "..",
        "../secret.png",
        "sub/../../secret.png",
        "sub/..",
        "sub/../inside.png", // lands inside, but ".." is refused outright
        "sub\\inside.png",
        "..\\secret.png",
        std::string("inside.png\0.txt", 15),
        std::string("\0", 1),
        "sub//inside.png",
        "sub/",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name: " + name);
        EXPECT_FALSE(AssetPaths::isSafeName(name));
        EXPECT_FALSE(paths.resolve(name).has_value());
        EXPECT_FALSE(paths.read(name).has_value());
    }
}

TEST_F(AssetPathsTest, SafeNamesResolveToTheFileAndReadItsBytes) {
    // Dots are refused only when ".." is a whole part of the path: "a..b.png", "..." and ".hidden"
    // are plain names.
    const std::vector<std::string> names = {
        "bg.png",          "follow the list please.m4a", "fonts/x.ttf", "a..b.png", "...", ".hidden",
        "deep/er/f.plist",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name: " + name);
        // The zero byte and 0xff would expose a read that stops at a terminator or alters bytes.
        const std::string bytes = "bytes of " + name + std::string(1, '\0') + "\xff";
        tmp.write("art/" + name, bytes);
        EXPECT_TRUE(AssetPaths::isSafeName(name));
        EXPECT_EQ(paths.resolve(name), root + "/" + name);
        EXPECT_EQ(paths.read(name), bytes);
    }
}

TEST_F(AssetPathsTest, RootsAreSearchedInOrder) {
    const std::string second = tmp / "pack";
    tmp.write("art/both.png", "user art");
    tmp.write("pack/both.png", "generated");
    tmp.write("pack/only-pack.png", "generated only");
    // An empty root names no folder and must not make names relative to the
    // working directory; a trailing slash on a root is fine.
    paths.setRoots({"", root + "/", second});

    EXPECT_EQ(paths.read("both.png"), "user art");
    // The first root lacks this file, so the search goes on to the next.
    EXPECT_EQ(paths.resolve("only-pack.png"), second + "/only-pack.png");
    EXPECT_EQ(paths.read("only-pack.png"), "generated only");

    EXPECT_EQ(paths.findAll("both.png"),
              (std::vector<std::string>{root + "/both.png", second + "/both.png"}));
    EXPECT_EQ(paths.findAll("only-pack.png"), std::vector<std::string>{second + "/only-pack.png"});
    EXPECT_TRUE(paths.findAll("nothing.png").empty());
    // Joined to the first root this would reach a real file, so findAll() must apply the name
    // check as well.
    EXPECT_TRUE(paths.findAll("../art/both.png").empty());

    // Setting roots replaces the list, so the order turns round and the other copy wins.
    paths.setRoots({second, root});
    EXPECT_EQ(paths.read("both.png"), "generated");
    EXPECT_EQ(paths.findAll("both.png").front(), second + "/both.png");
}

// Nothing of ours comes near the limit; a file over it (here a sparse one,
// taking no disk) is refused by its size, before a byte is read.
TEST_F(AssetPathsTest, FilesOverTheSizeLimitAreRefusedUnread) {
    namespace fs = std::filesystem;
    const std::string at = tmp.write("art/at-limit.plist", "<plist>");
    const std::string over = tmp.write("art/over-limit.png", "\x89PNG");
    // Growing a file fills it with zeros and keeps its first bytes. The limit itself is still
    // allowed; one byte more is not.
    fs::resize_file(at, AssetPaths::kMaxFileBytes);
    fs::resize_file(over, AssetPaths::kMaxFileBytes + 1);

    const AssetPaths::FileRead whole = AssetPaths::readFile(at);
    ASSERT_TRUE(whole.bytes.has_value()) << whole.problem;
    EXPECT_EQ(whole.bytes->size(), AssetPaths::kMaxFileBytes);
    EXPECT_EQ(whole.bytes->substr(0, 7), "<plist>");
    // The second argument caps how much is returned, here the first 4 bytes.
    const AssetPaths::FileRead head = AssetPaths::readFile(at, 4);
    EXPECT_EQ(head.bytes, "<pli");

    // Asking for 4 bytes does not help: the file's whole size is what counts, 32 * 1024 * 1024 + 1
    // = 33554433.
    for (const std::size_t atMost : {std::size_t{4}, static_cast<std::size_t>(AssetPaths::kMaxFileBytes)}) {
        const AssetPaths::FileRead refused = AssetPaths::readFile(over, atMost);
        EXPECT_FALSE(refused.bytes.has_value());
        EXPECT_EQ(refused.problem, "is 33554433 bytes, over the limit of 32 MiB");
    }
    EXPECT_FALSE(paths.read("over-limit.png").has_value());
    EXPECT_EQ(paths.resolve("over-limit.png"), over) << "still found, so it can be reported";

    const AssetPaths::FileRead gone = AssetPaths::readFile(tmp / "art/nothing.png");
    EXPECT_FALSE(gone.bytes.has_value());
    // rfind with position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(gone.problem.rfind("cannot be read", 0), 0u) << gone.problem;
}

TEST_F(AssetPathsTest, MissingFilesAndFoldersDoNotResolve) {
    tmp.write("art/fonts/x.ttf", "font");
    tmp.write("art/empty.png", "");
    EXPECT_FALSE(paths.resolve("nothing.png").has_value());
    EXPECT_FALSE(paths.read("nothing.png").has_value());
    EXPECT_FALSE(paths.resolve("fonts").has_value()) << "a folder is not an asset";
    EXPECT_EQ(paths.read("empty.png"), std::string()) << "an empty file is still a file";

    // Without roots there is nowhere to look, so nothing resolves.
    AssetPaths none;
    EXPECT_FALSE(none.resolve("bg.png").has_value());
}

} // namespace
} // namespace eng

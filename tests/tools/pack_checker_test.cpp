// The checker against a small pack made by the real builder, then damaged
// one way at a time.
#include "tools/assets/ImagePainter.h"
#include "tools/assets/Manifest.h"
#include "tools/assets/PackBuilder.h"
#include "tools/assets/PackChecker.h"

#include "support/DamagedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Kind = tools::PackChecker::Problem::Kind;
namespace fs = std::filesystem;

// Builds a seven-row pack into a temporary folder with the real builder before each test, then
// runs the checker over it. Most tests damage, replace or repaint files in that folder while the
// manifest in memory stays as it was, and compare the reported problems with the damage done. Two
// others look at the builder's output itself: that it repeats byte for byte, and that nothing
// extra is left in the folder. Row order matters here, since some tests rely on which entry or
// problem comes first.
const char* kManifest = "name\tkind\tsize\tlook\tcolour\tlabel\twhy\n"
                        "apple.png\timage\t40x30\tfruit apple\t#e53935\tApple\t\n"
                        "spark.png\timage\t16x16\tparticle spark\t#ffffff\t-\t\n"
                        "pop.plist\tparticle\t-\tpop spark.png\t#ffd23f\t-\t\n"
                        "button.m4a\tsound\t0.15\teffect click\t-\t-\t\n"
                        "cart.mp3\tsound\t0.3\teffect rattle\t-\t-\t\n"
                        "hello there.m4a\tsound\t0.4\tvoice\t-\tHello there\t\n"
                        "Cheeseburger.ttf\tfont\t-\tbundled\t-\t-\t\n";

// The fixture has the same name as the class it tests, which is why the checker is written out as
// tools::PackChecker throughout.
class PackChecker : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        std::vector<std::string> errors;
        manifest = tools::Manifest::parse(kManifest, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        // A stand-in font: the checker only looks at the signature.
        options.fontPath = tmp.write("face.otf", std::string("OTTO") + std::string(60, '\0'));
        options.outDir = tmp / "pack";
        options.threads = 2; // no espeak: the voice prompt becomes a tone
        const tools::BuildResult built = tools::PackBuilder::build(manifest, options);
        ASSERT_TRUE(built.ok()) << built.errors.front();
        // The one voice row, "hello there.m4a", is the only sound counted as a tone; the two
        // effect rows are not.
        ASSERT_EQ(built.toned, 1);
    }
    std::string file(const std::string& name) const { return options.outDir + "/" + name; }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the checker opens the file. Old content is dropped, whatever its length.
    void overwrite(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // resize_file also grows a file, filling with zeros, so this cuts only when size is below the
    // present length.
    void truncate(const std::string& name, std::uintmax_t size) const { fs::resize_file(file(name), size); }

    eng::test::TempDir tmp;
    tools::Manifest manifest;
    tools::BuildOptions options;
};

TEST_F(PackChecker, AFreshPackHasNoProblems) {
    const auto report = tools::PackChecker::check(manifest, options.outDir);
    // One per manifest row: two images, a particle file, three sounds and a font.
    EXPECT_EQ(report.checked, 7);
    EXPECT_TRUE(report.problems.empty()) << tools::PackChecker::describe(report, true);
    EXPECT_FALSE(report.failed(true));
}

TEST_F(PackChecker, ReportsEachDamageAsWhatItIs) {
    // The damage is a stored lambda that captures the fixture by reference. It runs later, in the
    // loop, once a fresh copy of the pack is in place.
    struct Case {
        const char* what;
        std::function<void()> damage;
        Kind kind;
        const char* name;
    };
    const Case cases[] = {
        {"an image is missing", [&] { fs::remove(file("apple.png")); }, Kind::Missing, "apple.png"},
        {"a PNG cut in half", [&] { truncate("apple.png", fs::file_size(file("apple.png")) / 2); },
         Kind::Broken, "apple.png"},
        {"a PNG that is text", [&] { overwrite("apple.png", "hello"); }, Kind::Broken, "apple.png"},
        {"a sound is missing", [&] { fs::remove(file("button.m4a")); }, Kind::Missing, "button.m4a"},
        {"an m4a cut after its first bytes", [&] { truncate("button.m4a", 300); }, Kind::Broken,
         "button.m4a"},
        {"an mp3 of noise bytes", [&] { overwrite("cart.mp3", std::string(4000, '\x55')); }, Kind::Broken,
         "cart.mp3"},
        {"an empty sound", [&] { overwrite("hello there.m4a", ""); }, Kind::Broken, "hello there.m4a"},
        {"a particle file that is not XML", [&] { overwrite("pop.plist", "not a plist"); }, Kind::Broken,
         "pop.plist"},
        {"a particle file with no particles",
         [&] {
             // Well-formed XML this time, so it is the particle count of zero that must be
             // refused.
             overwrite("pop.plist",
                       "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>");
         },
         Kind::Broken, "pop.plist"},
        {"a particle file whose image is gone", [&] { fs::remove(file("spark.png")); }, Kind::Missing,
         "spark.png"},
        {"a font that is not a font", [&] { overwrite("Cheeseburger.ttf", "GIF89a is not a font"); },
         Kind::Broken, "Cheeseburger.ttf"},
    };
    // Building is done once in SetUp; the loop restores from this copy instead of building again
    // for every case.
    const std::string pristine = tmp / "pristine";
    fs::copy(options.outDir, pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        // The folder has to go first: without an overwrite option, fs::copy reports an error on
        // files that already exist. Starting over also keeps one case's damage out of the next.
        fs::remove_all(options.outDir);
        fs::copy(pristine, options.outDir, fs::copy_options::recursive);
        c.damage();
        const auto report = tools::PackChecker::check(manifest, options.outDir);
        // A missing particle image shows twice: as a manifest row and as
        // the particle file's image.
        const bool twice = std::string(c.name) == "spark.png";
        // Fatal, because the problems are indexed below.
        ASSERT_EQ(report.problems.size(), twice ? 2u : 1u) << c.what << "\n"
                                                           << tools::PackChecker::describe(report, true);
        // In the double case the image's own row is reported first and the particle file second,
        // the order of their rows in the manifest.
        EXPECT_EQ(report.problems[0].kind, c.kind) << c.what;
        EXPECT_EQ(report.problems[0].name, c.name) << c.what;
        if (twice) {
            EXPECT_EQ(report.problems[1].name, "pop.plist");
            EXPECT_NE(report.problems[1].detail.find("spark.png"), std::string::npos);
        }
        // Missing and broken files fail the check even when it is not strict.
        EXPECT_TRUE(report.failed(false)) << c.what;
    }
}

// Every damage the game refuses, the checker refuses with the game's reason,
// and without allocating what a header claims: the sanitizer build would
// stop on the 40 GB a 100000 x 100000 header asks for.
TEST_F(PackChecker, RefusesEveryDamagedImageWithTheGamesReason) {
    const std::string pristine = eng::test::fileBytes(file("apple.png"));
    for (const eng::test::DamageRow& row : eng::test::kDamages) {
        // Adds the damage's name to any failure message inside this pass of the loop.
        SCOPED_TRACE(row.name);
        // Puts the good bytes back, so each damage starts from a whole image and not from the last
        // damaged one.
        overwrite("apple.png", pristine);
        eng::test::damageFile(file("apple.png"), row.damage, 11);
        const auto report = tools::PackChecker::check(manifest, options.outDir);
        ASSERT_EQ(report.problems.size(), 1u) << tools::PackChecker::describe(report, true);
        EXPECT_EQ(report.problems[0].kind, Kind::Broken);
        EXPECT_EQ(report.problems[0].name, "apple.png");
        const std::string& detail = report.problems[0].detail;
        if (row.damage == eng::test::Damage::HugeHeader) {
            EXPECT_EQ(detail, "is 100000x100000, over the limit of 4096 pixels a side");
        }
        if (row.damage == eng::test::Damage::HugeFile) {
            // 32 MiB is 32 x 1024 x 1024 = 33554432 bytes, so this file is a single byte over the
            // limit.
            EXPECT_EQ(detail, "is 33554433 bytes, over the limit of 32 MiB");
        }
        if (row.damage == eng::test::Damage::ZeroBytes) {
            EXPECT_EQ(detail, "is empty");
        }
        EXPECT_NE(tools::PackChecker::describe(report, false).find("broken: apple.png: " + detail),
                  std::string::npos);
    }
}

TEST_F(PackChecker, AnImageOfAnotherSizeFailsOnlyWhenStrict) {
    // Entry 0 is apple.png, 40x30. This is a copy, so the manifest handed to the checker still
    // says 40 while the picture painted over the file is 41 wide.
    tools::AssetEntry wider = manifest.entries()[0];
    wider.width = 41;
    ASSERT_EQ(tools::ImagePainter("").paint(wider, file("apple.png")), "");
    const auto report = tools::PackChecker::check(manifest, options.outDir);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].kind, Kind::WrongSize);
    EXPECT_EQ(report.problems[0].detail, "is 41x30, the manifest says 40x30");
    EXPECT_FALSE(report.failed(false)); // real art may be drawn at other sizes
    EXPECT_TRUE(report.failed(true));
    EXPECT_NE(tools::PackChecker::describe(report, true).find("1 of another size"), std::string::npos);
}

TEST_F(PackChecker, ABuildIsTheSameBytesEveryTime) {
    const std::string again = tmp / "again";
    // Copies the fixture's options so that only the folder and the thread count differ between the
    // two builds.
    tools::BuildOptions o = options;
    o.outDir = again;
    o.threads = 3; // another split of the work must not matter
    ASSERT_TRUE(tools::PackBuilder::build(manifest, o).ok());
    // Binary mode keeps the bytes untouched by any line-end translation.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const tools::AssetEntry& e : manifest.entries())
        EXPECT_EQ(bytes(file(e.name)), bytes(again + "/" + e.name)) << e.name;
}

TEST_F(PackChecker, LeavesNoTemporaryFilesBehind) {
    // directory_iterator leaves out the "." and ".." entries, so a name that starts with a dot
    // here is a real leftover file.
    for (const auto& entry : fs::directory_iterator(options.outDir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

} // namespace

/*
 * Checks which sound effects are listed from a pack's tab-separated manifest. A table of small
 * manifests goes straight to the parser as text, and a temporary folder then shows the same
 * selection made from a manifest.tsv on disk.
 */
#include "engine/audio/PackEffects.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using Names = std::vector<std::string>;

// A row is taken when its second column is "sound" and its look is not "music". The look may be
// missing, as in the row that ends after "sound", but "musicbox" is not taken for "music".
TEST(PackEffects, TakesTheSoundRowsThatAreNotMusic) {
    const struct {
        const char* what;
        std::string manifest;
        Names want;
    } cases[] = {
        {"an effect and a voice prompt",
         "button.m4a\tsound\t0.15\teffect click\t-\t-\tevery button\n"
         "wow toys.m4a\tsound\t1.2\tvoice\t-\tWow, toys!\t\n",
         {"button.m4a", "wow toys.m4a"}},
        {"the music streams and is left out", "BG_SOUND.m4a\tsound\t16\tmusic\t-\t-\tone loop\n", {}},
        {"a look that only starts like music is an effect",
         "musical.m4a\tsound\t1\tmusicbox\n",
         {"musical.m4a"}},
        {"other kinds are left out",
         "play.png\timage\t200x200\tbutton\n"
         "clean.plist\tparticle\t-\tdust\n"
         "Cheeseburger.ttf\tfont\t-\t-\n",
         {}},
        {"comments, blank lines and the header",
         "# Sounds\n\nname\tkind\tsize\tlook\n#cart.mp3\tsound\t2.0\teffect\n",
         {}},
        {"Windows line ends and a last row without one",
         "Spit.m4a\tsound\t0.35\teffect spit\r\nBurp.m4a\tsound",
         {"Spit.m4a", "Burp.m4a"}},
        {"names with two spaces stay as they are",
         "select your  cloths now.m4a\tsound\t1.2\tvoice\n",
         {"select your  cloths now.m4a"}},
        {"a row named twice is listed once",
         "stamp.m4a\tsound\t0.35\nstamp.m4a\tsound\t0.35\n",
         {"stamp.m4a"}},
        {"rows without a name or a kind",
         "\tsound\t1\n"
         "lonely.m4a\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares whole lists, so order and repeats count as well as the names.
        EXPECT_EQ(PackEffects::parse(c.manifest), c.want);
    }
}

TEST(PackEffects, ReadsThePackFolderAndGivesNothingWithoutAManifest) {
    test::TempDir pack;
    ASSERT_FALSE(pack.path().empty());
    // Has to come before the manifest is written: a folder without one gives an empty list, as
    // does an empty path.
    EXPECT_TRUE(PackEffects::inPack(pack.path()).empty());
    EXPECT_TRUE(PackEffects::inPack("").empty());
    pack.write("manifest.tsv", "Star.m4a\tsound\t0.8\tjingle chime\nBG_SOUND.m4a\tsound\t16\tmusic\n");
    // The folder may be given with or without a slash at its end.
    for (const std::string& dir : {pack.path(), pack.path() + "/"})
        EXPECT_EQ(PackEffects::inPack(dir), Names{"Star.m4a"}) << dir;
}

} // namespace
} // namespace eng

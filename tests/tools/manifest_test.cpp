// The manifest reader: what a row must look like, and the real manifest.
#include "tools/assets/Manifest.h"
#include "tools/assets/PackBuilder.h"
#include "tools/assets/ParticleRecipe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tools::AssetKind;
using tools::Manifest;

// Tests the manifest reader on two kinds of input. Small tables written inline go through the
// local parse helper, and the manifest at CHORES_ASSET_MANIFEST is loaded by the ShippedManifest
// fixture. Errors come back in a vector the caller passes in, so the tests check both the entries
// that were kept and the messages about those refused. The shipped-manifest tests then hold the
// real rows to what the builder accepts, and to the names, sizes and cross-references that are
// spelled out here.
const std::string kHeader = "name\tkind\tsize\tlook\tcolour\tlabel\twhy\n";

Manifest parse(const std::string& rows, std::vector<std::string>& errors) {
    return Manifest::parse(kHeader + rows, errors);
}

TEST(Manifest, ReadsEveryColumnAndKeepsNamesExactly) {
    std::vector<std::string> errors;
    // Four rows, one of each kind. The last ends in a carriage return before its newline, which
    // must neither cause an error nor cost the row its empty last column.
    const Manifest m =
        parse("# a comment\n"
              "\n"
              "bin.png\timage\t240x320\tbin rest 60 81\t#1e88e5\tBottles\tthe mouth sits at the drop point\n"
              "select your  cloths now.m4a\tsound\t1.2\tvoice\t-\tSelect your clothes now\t\n"
              "stars.plist\tparticle\t-\tburst pack_star.png\t#ffd23f\t-\t\n"
              "Cheeseburger.ttf\tfont\t-\tbundled\t-\t-\t\r\n",
              errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Fatal, because the lines below index entries directly.
    ASSERT_EQ(m.entries().size(), 4u);
    const tools::AssetEntry& bin = m.entries()[0];
    EXPECT_EQ(bin.kind, AssetKind::Image);
    EXPECT_EQ(bin.width, 240);
    EXPECT_EQ(bin.height, 320);
    EXPECT_EQ(bin.painter(), "bin");
    // Arguments count from zero after the painter's word. In "bin rest 60 81" the painter is bin
    // and index 1 is 60, while index 5 is past the end and gives the fallback.
    EXPECT_EQ(bin.arg(1), "60");
    EXPECT_EQ(bin.arg(5, "none"), "none");
    EXPECT_EQ(bin.colour, "#1e88e5");
    EXPECT_EQ(bin.label, "Bottles");
    EXPECT_EQ(bin.line, 4); // header, comment and blank line come first
    const tools::AssetEntry* voice = m.find("select your  cloths now.m4a");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->kind, AssetKind::Sound);
    EXPECT_DOUBLE_EQ(voice->seconds, 1.2);
    // A lone dash in the colour or label column reads as empty text, not as a dash.
    EXPECT_TRUE(voice->colour.empty());
    EXPECT_EQ(m.find("select your cloths now.m4a"), nullptr); // one space is another file
    EXPECT_TRUE(m.entries()[2].label.empty());
    EXPECT_EQ(m.count(AssetKind::Particle), 1u);
    EXPECT_EQ(m.count(AssetKind::Font), 1u);
}

TEST(Manifest, RefusesBadRowsOneByOne) {
    struct Case {
        const char* row;
        const char* why;
    };
    // Each row breaks one rule and is otherwise well formed, so exactly one error is due. The
    // first has five tabs and so six columns; the others end in a tab, which gives them an empty
    // seventh.
    const Case cases[] = {
        {"a.png\timage\t10x10\tstar\t-\t-", "six columns"},
        {"/etc/a.png\timage\t10x10\tstar\t-\t-\t", "absolute path"},
        {"../a.png\timage\t10x10\tstar\t-\t-\t", "leaves the folder"},
        {"art/a.png\timage\t10x10\tstar\t-\t-\t", "folder part"},
        {"a\\b.png\timage\t10x10\tstar\t-\t-\t", "backslash"},
        {"a..png\timage\t10x10\tstar\t-\t-\t", "dot dot inside"},
        {" a.png\timage\t10x10\tstar\t-\t-\t", "leading space"},
        {"a.png\tsound\t1\tvoice\t-\t-\t", "kind does not fit the extension"},
        {"a.gif\timage\t10x10\tstar\t-\t-\t", "unknown extension"},
        {"a.png\timage\t10\tstar\t-\t-\t", "size without x"},
        {"a.png\timage\t0x10\tstar\t-\t-\t", "zero width"},
        {"a.png\timage\t10x5000\tstar\t-\t-\t", "too tall"},
        {"a.png\timage\t1ax10\tstar\t-\t-\t", "not a number"},
        {"a.m4a\tsound\t0\tvoice\t-\t-\t", "zero seconds"},
        {"a.m4a\tsound\tlong\tvoice\t-\t-\t", "not seconds"},
        {"a.m4a\tsound\t90\tvoice\t-\t-\t", "too long"},
        {"a.png\timage\t10x10\t \t-\t-\t", "no look"},
        {"a.png\timage\t10x10\tstar\tred\t-\t", "colour by name"},
        {"a.png\timage\t10x10\tstar\t#12345\t-\t", "short colour"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const Manifest m = parse(std::string(c.row) + "\nok.png\timage\t4x4\tstar\t-\t-\t\n", errors);
        ASSERT_EQ(errors.size(), 1u) << c.why;
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u) << c.why << ": " << errors[0];
        ASSERT_EQ(m.entries().size(), 1u) << c.why; // the good row after it still reads
        EXPECT_EQ(m.entries()[0].name, "ok.png");
    }
}

TEST(Manifest, RefusesADuplicateName) {
    std::vector<std::string> errors;
    // The two rows differ in size to show which one survives: the first stays with width 4, and
    // the 8x8 one is refused.
    const Manifest m = parse("a.png\timage\t4x4\tstar\t-\t-\t\na.png\timage\t8x8\tstar\t-\t-\t\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("twice"), std::string::npos);
    ASSERT_EQ(m.entries().size(), 1u);
    EXPECT_EQ(m.entries()[0].width, 4);
}

TEST(Manifest, MissingFileIsOneError) {
    std::vector<std::string> errors;
    // A file that cannot be opened is reported through the same vector, and the manifest comes
    // back empty.
    const Manifest m = Manifest::load("/nonexistent/manifest.tsv", errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(m.entries().empty());
}

// The manifest we ship: it must read cleanly, every row must be buildable,
// and it must hold the files the game names in their odd spellings.
class ShippedManifest : public testing::Test {
  protected:
    // Runs before each test on a new fixture object. A fatal failure here keeps the test body from
    // running, so the tests can count on a cleanly read manifest.
    void SetUp() override {
        m = Manifest::load(CHORES_ASSET_MANIFEST, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    std::vector<std::string> errors;
    Manifest m;
};

TEST_F(ShippedManifest, EveryRowCanBeBuilt) {
    const std::vector<std::string> problems = tools::PackBuilder::validate(m);
    // The streamed message is evaluated only when the check fails, and then the list has a front
    // element.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ShippedManifest, HoldsTheOddlySpelledNames) {
    for (const char* name :
         {"select your  cloths now.m4a", "vaccume cleaner idel.m4a", "Level4_shoppping.png", "Pineaaple.m4a",
          "cleanning_BackGround.png", "firecraker.mp3", "cart.mp3", "soundof.png", "Wall_Creck.png",
          "char1_eye_ani_L_4.png", "char1_eyeani_R_1.png", "orange4_Cut.png", "Cheeseburger.ttf"})
        EXPECT_NE(m.find(name), nullptr) << name;
    EXPECT_EQ(m.find("orange6_Cut.png"), nullptr);      // the game never names it: fruit 6 uses orange5_Cut
    EXPECT_EQ(m.find("menu_colddrink_1.png"), nullptr); // only drinks 4 to 9 are ever listed
}

TEST_F(ShippedManifest, SizesThatDecidePlay) {
    struct Case {
        const char* name;
        int w, h;
    };
    // Full-screen art is the design frame, taller where a lifted level
    // layer would bare the screen's edge; the shop floor's panels join at
    // their width less 2; the joystick radius is half the base's width (50
    // design points); drop zones are Icon.png at a scale.
    const Case cases[] = {{"bg.png", 1024, 768},
                          {"market_bg_3.png", 1024, 800},
                          {"black_bg.png", 1024, 816},
                          {"Joystick_Direction.png", 100, 100},
                          {"Icon.png", 57, 57}};
    for (const Case& c : cases) {
        const tools::AssetEntry* e = m.find(c.name);
        // Fatal, since the next lines dereference the entry.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->width, c.w) << c.name;
        EXPECT_EQ(e->height, c.h) << c.name;
    }
}

TEST_F(ShippedManifest, ParticleImagesAndVoicesAreComplete) {
    for (const tools::AssetEntry& e : m.entries()) {
        if (e.kind == AssetKind::Particle) {
            // The image's name is taken from the particle row itself and must be found as another
            // row of the same manifest.
            const tools::AssetEntry* tex = m.find(tools::ParticleRecipe::texture(e));
            ASSERT_NE(tex, nullptr) << e.name << " names an image the pack lacks";
            EXPECT_EQ(tex->kind, AssetKind::Image) << e.name;
        }
        // A voice row's label holds the words to be spoken, so an empty one leaves nothing to say.
        // Other sounds may go without.
        if (e.kind == AssetKind::Sound && e.painter() == "voice") {
            EXPECT_FALSE(e.label.empty()) << e.name << " says nothing";
        }
    }
}

} // namespace

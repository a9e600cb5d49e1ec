// The contact sheet: where its tiles go, what each tile shows for a good,
// missing, broken or resized file, the command's answers, and the sheet of
// the pack the build generated.
#include "engine/resources/StandInImage.h"
#include "tools/assets/BundledFont.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/Manifest.h"

#include "support/DamagedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Sheet = tools::ContactSheet;
using Rgba = std::array<std::uint8_t, 4>;

// A PNG of one colour.
std::string solidPng(int w, int h, Rgba colour) {
    // Four bytes a pixel, rows packed with no padding. The sizes are widened before they are
    // multiplied, so the product is not worked out in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(colour.begin(), colour.end(), &pixels[i]);
    png_image image{};
    // libpng's simplified API refuses an image struct whose version is not set; the rest must
    // start zeroed, which the braces above see to.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports how many bytes to set aside; the
    // second call does the encoding.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    // The second call sets `size` to the bytes really written, so any spare room at the end is cut
    // off.
    out.resize(size);
    return out;
}

// For manifests that have to parse. The streamed message is only evaluated when the expectation
// fails, so front() is never called on an empty list.
tools::Manifest parsed(const std::string& text) {
    std::vector<std::string> errors;
    tools::Manifest m = tools::Manifest::parse(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return m;
}

// One image row in the column order of the header: name, kind, size, look, colour, label, why.
// Only the name and size differ between rows; the label is a dash and the last column stays empty.
std::string row(const std::string& name, const std::string& size) {
    return name + "\timage\t" + size + "\tfruit apple\t#e53935\t-\t\n";
}

// The sheet as decoded pixels.
struct Picture {
    // Both stay 0 unless the whole read succeeds, so comparing them with the layout's size also
    // catches a failed read.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // Read with libpng itself: a sheet may be taller than the game would
    // load any picture.
    static Picture read(const std::string& path) {
        Picture p;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            ADD_FAILURE() << path << ": " << image.message;
            return p;
        }
        // Set between begin and finish: begin fills in the file's own format, and replacing it
        // makes libpng convert to four bytes a pixel. PNG_IMAGE_SIZE depends on it too, so the
        // buffer must be sized after this line.
        image.format = PNG_FORMAT_RGBA;
        p.rgba.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows, which the index sum in at() counts on. No
        // background is needed, since the alpha channel is kept.
        if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
            ADD_FAILURE() << path << ": " << image.message;
            p.rgba.clear();
            return p;
        }
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
        return p;
    }
    // There is no range check, so the point must lie inside the picture. In one 100 pixels wide,
    // (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    Rgba at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // The number of distinct colours tells the drawings apart: one for a flat fill, two for
    // checks, more for smoothed lettering. The right and bottom edges of the rectangle are not
    // included.
    std::set<Rgba> coloursIn(const Sheet::Rect& r) const {
        std::set<Rgba> out;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) out.insert(at(x, y));
        return out;
    }
    template <class Test> bool any(const Sheet::Rect& r, Test test) const {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (test(at(x, y))) return true;
        return false;
    }
    Rgba centre(const Sheet::Rect& r) const { return at(r.x + r.w / 2, r.y + r.h / 2); }
};

// Allows for the rounding of scaled pictures. The channels are subtracted as ints, so a darker `a`
// gives a negative difference instead of wrapping round; alpha is compared as well.
bool near(Rgba a, Rgba b, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    return true;
}

// Alpha is ignored, and black and white count as grey too.
bool isGrey(Rgba c) {
    return c[0] == c[1] && c[1] == c[2];
}

// Takes `by` off all four sides, so each dimension loses twice that: 20x40 inset by 1 is 18x38.
Sheet::Rect inset(const Sheet::Rect& r, int by) {
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

// ---------------------------------------------------------------------------
// Headings and layout

TEST(ContactSheetSections, AreLoneCommentsBetweenABlankLineAndARow) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> headings;
    };
    // The start of the text counts as a blank line. The rows here are mostly not complete manifest
    // rows: sections() works on the raw text, apart from Manifest::parse.
    const Case cases[] = {
        {"one heading", "\n# Fruit\na.png\timage\t1x1\tx\t-\t-\t\n", {"Fruit"}},
        {"the first line", "# Fruit\na.png\timage\t1x1\tx\t-\t-\t\n", {"Fruit"}},
        {"a remark in parentheses is left out", "\n# Shelf (boxes are targets)\na.png\t\n", {"Shelf"}},
        {"Windows line ends", "\r\n# Fruit \r\na.png\r\n", {"Fruit"}},
        {"a block of comments is notes", "# one\n# two\na.png\n", {}},
        {"a comment right after a row is a note", "a.png\n# note\nb.png\n", {}},
        {"a comment before a blank line is a note", "\n# note\n\nb.png\n", {}},
        {"a bare hash", "\n#\na.png\n", {}},
        {"two sections", "\n# A\na.png\n\n# B\nb.png\n", {"A", "B"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const Sheet::Section& s : Sheet::sections(c.text)) got.push_back(s.text);
        EXPECT_EQ(got, c.headings) << c.what;
    }
}

// Two headed sections of images with a sound between; three tiles a row.
const std::string kTwoSections = "name\tkind\tsize\tlook\tcolour\tlabel\twhy\n"
                                 "\n# Fruit\n" +
                                 row("a.png", "40x30") + row("b.png", "300x100") + row("c.png", "20x200") +
                                 row("d.png", "16x16") +
                                 "\n# Sounds\n"
                                 "ding.m4a\tsound\t0.2\teffect click\t-\t-\t\n"
                                 "\n# Goods (boxes)\n" +
                                 row("e.png", "64x64");

// With three columns a, b and c fill the first row, d wraps to a second, and e starts a third
// under its own heading although d's row has room left.
TEST(ContactSheetLayout, StartsEachSectionOnANewRowUnderItsHeading) {
    const tools::Manifest m = parsed(kTwoSections);
    const Sheet::Layout l = Sheet::plan(m, Sheet::sections(kTwoSections), {3, 64});
    ASSERT_TRUE(l.problem.empty()) << l.problem;
    ASSERT_EQ(l.tiles.size(), 5u); // the sound has no tile
    std::vector<std::string> names;
    for (const Sheet::Tile& t : l.tiles) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "e.png"}));
    // The sound's section has no images, so no heading.
    ASSERT_EQ(l.headings.size(), 2u);
    EXPECT_EQ(l.headings[0].text, "Fruit");
    EXPECT_EQ(l.headings[1].text, "Goods");

    const auto& t = l.tiles;
    EXPECT_EQ(t[1].box.y, t[0].box.y);
    EXPECT_GT(t[1].box.x, t[0].box.x);
    EXPECT_EQ(t[3].box.x, t[0].box.x) << "the fourth wraps to a new row";
    // Measured from the bottom of the label, not of the box, because each tile's label hangs below
    // its box and the next row has to clear both.
    EXPECT_GE(t[3].box.y, t[0].label.y + t[0].label.h);
    EXPECT_EQ(t[4].box.x, t[0].box.x) << "a new section starts a row of its own";
    const Sheet::Rect& band = l.headings[1].band;
    // The heading band lies between the last label of the section before and the first box of its
    // own section.
    EXPECT_GE(band.y, t[3].label.y + t[3].label.h);
    EXPECT_GE(t[4].box.y, band.y + band.h);
    EXPECT_LE(l.headings[0].band.y + l.headings[0].band.h, t[0].box.y);
}

TEST(ContactSheetLayout, FitsEveryPictureInItsBoxKeepingItsShapeAndNeverEnlargesIt) {
    const tools::Manifest m = parsed(kTwoSections);
    // No sections are passed, so the tiles run on without headings and only the fitting is under
    // test.
    const Sheet::Layout l = Sheet::plan(m, {}, {2, 64});
    ASSERT_TRUE(l.problem.empty()) << l.problem;
    EXPECT_TRUE(l.headings.empty());
    for (std::size_t i = 0; i < l.tiles.size(); ++i) {
        const Sheet::Tile& t = l.tiles[i];
        SCOPED_TRACE(t.name);
        EXPECT_GE(t.picture.x, t.box.x);
        EXPECT_GE(t.picture.y, t.box.y);
        EXPECT_LE(t.picture.x + t.picture.w, t.box.x + t.box.w);
        EXPECT_LE(t.picture.y + t.picture.h, t.box.y + t.box.h);
        EXPECT_LE(t.picture.w, t.width);
        EXPECT_LE(t.picture.h, t.height);
        // A picture must touch the box on one axis, or else be at its full manifest width because
        // it was small enough already.
        EXPECT_TRUE(t.picture.w == t.box.w || t.picture.h == t.box.h || t.picture.w == t.width)
            << "as large as fits";
        // Whole pixels bend the shape a little, so the ratio may be off by a tenth. Brought down
        // to 64 high, 20x200 would be 6.4 wide; as 6 its ratio is 0.094 against 0.1, within the
        // 0.01 allowed.
        EXPECT_NEAR(static_cast<double>(t.picture.w) / t.picture.h, static_cast<double>(t.width) / t.height,
                    0.1 * t.width / t.height);
        EXPECT_GE(t.label.y, t.box.y + t.box.h);
        EXPECT_LE(t.label.x + t.label.w, l.width);
        EXPECT_LE(t.label.y + t.label.h, l.height);
        // Checks this box against the labels of the tiles before it. Two rectangles are apart when
        // one ends at or before the start of the other on either axis, so touching edges are fine.
        for (std::size_t j = 0; j < i; ++j) {
            const Sheet::Rect& a = t.box;
            const Sheet::Rect& b = l.tiles[j].label;
            const bool apart = a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
            EXPECT_TRUE(apart) << "box over the label of " << l.tiles[j].name;
        }
    }
    EXPECT_EQ(l.tiles[3].picture.w, 16) << "small images keep their size";
}

TEST(ContactSheetLayout, RefusesSheetsTooLargeToDrawOrEmpty) {
    // 200 images in one column of 512 come to over 100000 pixels of height, while 20 columns of 64
    // need only ten rows.
    std::string many = "name\tkind\tsize\tlook\tcolour\tlabel\twhy\n";
    for (int i = 0; i < 200; ++i)
        many += row(std::string("i").append(std::to_string(i)).append(".png"), "10x10");
    struct Case {
        const char* what;
        std::string text;
        Sheet::Options options;
        const char* problem; // empty when the sheet can be drawn
    };
    // The options are columns, then tile size. Seven columns of 512 take 3584 pixels before any
    // margins and must still fit; 64 of them take 32768 and must not.
    const Case cases[] = {
        {"too wide", kTwoSections, {64, 512}, "pixels wide"},
        {"as wide as allowed", kTwoSections, {7, 512}, ""},
        {"too tall", many, {1, 512}, "pixels tall"},
        {"many rows, many columns", many, {20, 64}, ""},
        {"no images",
         "name\tkind\tsize\tlook\tcolour\tlabel\twhy\nding.m4a\tsound\t0.2\teffect click\t-\t-\t\n",
         {},
         "no images"},
    };
    for (const Case& c : cases) {
        const Sheet::Layout l = Sheet::plan(parsed(c.text), Sheet::sections(c.text), c.options);
        // An empty `problem` marks a case that must plan; such a layout also has to keep within
        // both limits.
        if (*c.problem == '\0') {
            EXPECT_TRUE(l.problem.empty()) << c.what << ": " << l.problem;
            EXPECT_LE(l.width, Sheet::kMaxWidth) << c.what;
            EXPECT_LE(l.height, Sheet::kMaxHeight) << c.what;
        } else {
            EXPECT_NE(l.problem.find(c.problem), std::string::npos) << c.what << ": " << l.problem;
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing a small artist's folder

constexpr Rgba kRed{229, 57, 53, 255};
constexpr Rgba kTeal{0, 150, 136, 255};
// Fully transparent, so whatever the sheet paints beneath it shows through.
constexpr Rgba kClear{0, 0, 0, 0};

// One row for each state a tile can be in: as promised, transparent, absent, not a PNG, of another
// size, and too large for its box. The font row gets no tile but names the file fontFor() looks
// for.
const std::string kFolderManifest = "name\tkind\tsize\tlook\tcolour\tlabel\twhy\n"
                                    "\n# Fruit\n" +
                                    row("red.png", "40x30") + row("clear.png", "30x30") +
                                    row("gone.png", "20x40") + row("bad.png", "60x30") +
                                    row("wide.png", "40x30") + "\n# Goods\n" + row("long.png", "200x50") +
                                    "Cheeseburger.ttf\tfont\t-\tbundled\t-\t-\t\n";

// Plans the sheet of kFolderManifest once and fills an art folder that only partly agrees with it.
// Each test gets a fresh fixture, so one that damages or adds files does not affect the others.
class ContactSheetDrawing : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // folder, the layout and the font.
        ASSERT_FALSE(tmp.path().empty());
        manifest = parsed(kFolderManifest);
        layout = Sheet::plan(manifest, Sheet::sections(kFolderManifest), {3, 64});
        ASSERT_TRUE(layout.problem.empty()) << layout.problem;
        font = tools::BundledFont::locate();
        ASSERT_FALSE(font.empty()) << "the pack needs a bundled font too";
        // gone.png is left out on purpose, and so is the pack's own font.
        tmp.write("art/red.png", solidPng(40, 30, kRed));
        tmp.write("art/clear.png", solidPng(30, 30, kClear));
        tmp.write("art/bad.png", "this is not a PNG");
        tmp.write("art/wide.png", solidPng(80, 60, kTeal)); // twice the manifest's size
        tmp.write("art/long.png", solidPng(200, 50, kTeal));
    }
    const Sheet::Tile& tile(const std::string& name) const {
        for (const Sheet::Tile& t : layout.tiles)
            if (t.name == name) return t;
        // Static, so the reference returned for an unknown name stays valid; the failure is
        // recorded and the test goes on with an empty tile.
        static const Sheet::Tile none;
        ADD_FAILURE() << "no tile " << name;
        return none;
    }
    // Reads the art folder anew on each call but keeps the layout from SetUp, so a test can change
    // files between two drawings.
    Sheet::Outcome draw(const std::string& out) const { return Sheet::draw(layout, tmp / "art", font, out); }

    // Declared first and so destroyed last, after the members that were filled with its help.
    eng::test::TempDir tmp;
    tools::Manifest manifest;
    Sheet::Layout layout;
    std::string font;
};

TEST_F(ContactSheetDrawing, EachTileShowsWhatTheFolderHas) {
    const Sheet::Outcome o = draw(tmp / "sheet.png");
    ASSERT_TRUE(o.error.empty()) << o.error;
    // Red, clear, wide and long are shown; with one missing and one broken that makes the six
    // images. A file of another size counts as shown as well, so wide.png is in two of these
    // counts.
    EXPECT_EQ(o.shown, 4);
    EXPECT_EQ(o.missing, 1);
    EXPECT_EQ(o.broken, 1);
    EXPECT_EQ(o.otherSize, 1);
    EXPECT_EQ(o.notes,
              (std::vector<std::string>{"missing: gone.png", "broken: bad.png: is not a PNG",
                                        "size (warning): wide.png: is 80x60, the manifest says 40x30"}));

    const Picture p = Picture::read(tmp / "sheet.png");
    ASSERT_EQ(p.width, layout.width);
    ASSERT_EQ(p.height, layout.height);
    // The corner pixel stands for the backdrop, which holds as long as no tile or heading reaches
    // into that corner.
    const Rgba backdrop = p.at(0, 0);

    // red.png fits its box unscaled, so its colour must be exact; long.png is 200 wide and has to
    // be scaled down, so it is only compared closely.
    EXPECT_EQ(p.centre(tile("red.png").picture), kRed);
    EXPECT_TRUE(near(p.centre(tile("long.png").picture), kTeal)) << "scaled down, still its colour";
    // A file drawn at another size is shown over the manifest's place, as
    // the game shows it.
    EXPECT_EQ(tile("wide.png").picture.w, 40);
    EXPECT_TRUE(near(p.centre(tile("wide.png").picture), kTeal));

    // Transparency shows as checks of two greys, neither the backdrop.
    const std::set<Rgba> clear = p.coloursIn(tile("clear.png").picture);
    EXPECT_EQ(clear.size(), 2u);
    for (const Rgba& c : clear) {
        EXPECT_TRUE(isGrey(c));
        EXPECT_NE(c, backdrop);
    }

    // A missing file: an empty flat grey frame with a dashed edge, no art.
    const Sheet::Rect gone = tile("gone.png").picture;
    // One pixel in from the edge leaves the dashes out, so a single colour must remain.
    const std::set<Rgba> inside = p.coloursIn(inset(gone, 1));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(isGrey(*inside.begin()));
    EXPECT_NE(*inside.begin(), backdrop);
    // The top row alone, one pixel high, must hold both a dash and a gap.
    EXPECT_GE(p.coloursIn({gone.x, gone.y, gone.w, 1}).size(), 2u) << "a dashed top edge";

    // A broken file: the game's magenta stand-in.
    const Rgba magenta = eng::StandInImage::kMagenta;
    // A set holds a colour at most once, so a count of 1 means the magenta occurs somewhere in the
    // picture, not that one pixel has it.
    EXPECT_EQ(p.coloursIn(tile("bad.png").picture).count(magenta), 1u);
    for (const char* name : {"red.png", "clear.png", "gone.png", "wide.png"})
        EXPECT_EQ(p.coloursIn(tile(name).picture).count(magenta), 0u) << name;

    // The name and the size line under every tile, and the headings.
    for (const Sheet::Tile& t : layout.tiles) {
        // The name is in the upper half of the label and the size in the lower. Plain background
        // would give one colour; the smoothed edges of letters give more than two. The lower half
        // takes the odd row when the height is odd.
        const Sheet::Rect& l = t.label;
        EXPECT_GT(p.coloursIn({l.x, l.y, l.w, l.h / 2}).size(), 2u) << "name of " << t.name;
        EXPECT_GT(p.coloursIn({l.x, l.y + l.h / 2, l.w, l.h - l.h / 2}).size(), 2u) << "size of " << t.name;
    }
    // Lettering is recognised by at least one pixel with all three colour channels below 80.
    for (const Sheet::Heading& h : layout.headings)
        EXPECT_TRUE(p.any(h.band, [](Rgba c) { return c[0] < 80 && c[1] < 80 && c[2] < 80; })) << h.text;
}

TEST_F(ContactSheetDrawing, IsTheSameBytesEveryTime) {
    ASSERT_TRUE(draw(tmp / "one.png").error.empty());
    ASSERT_TRUE(draw(tmp / "two.png").error.empty());
    const std::string one = eng::test::fileBytes(tmp / "one.png");
    // Two files that read as empty would compare equal, so the first must hold something.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, eng::test::fileBytes(tmp / "two.png"));
}

TEST_F(ContactSheetDrawing, DrawsEveryDamagedFileAsBroken) {
    const std::string good = solidPng(40, 30, kRed);
    for (const eng::test::DamageRow& row : eng::test::kDamages) {
        SCOPED_TRACE(row.name);
        // damageFile() works on the file at this path, so each round starts again from a good
        // picture; otherwise the damages would pile up.
        const std::string path = tmp.write("art/red.png", good);
        eng::test::damageFile(path, row.damage, 5);
        const Sheet::Outcome o = draw(tmp / "sheet.png");
        ASSERT_TRUE(o.error.empty()) << o.error;
        // The damaged red.png and bad.png, which SetUp writes as broken.
        EXPECT_EQ(o.broken, 2);
        const Picture p = Picture::read(tmp / "sheet.png");
        EXPECT_EQ(p.coloursIn(tile("red.png").picture).count(eng::StandInImage::kMagenta), 1u);
    }
}

TEST_F(ContactSheetDrawing, LettersWithThePacksFontOrTheBundledOne) {
    // Any file that opens as a font is the pack's; the bundled one stands
    // in for a missing or damaged one.
    EXPECT_EQ(Sheet::fontFor(manifest, tmp / "art"), font);
    tmp.write("art/Cheeseburger.ttf", "GIF89a is not a font");
    EXPECT_EQ(Sheet::fontFor(manifest, tmp / "art"), font);
    // The bad font from the step above is still at this path, and without overwrite_existing the
    // copy would throw.
    fs::copy_file(font, tmp / "art/Cheeseburger.ttf", fs::copy_options::overwrite_existing);
    // Both files now hold the same bytes, so only the returned path shows that the pack's own copy
    // was chosen.
    EXPECT_EQ(Sheet::fontFor(manifest, tmp / "art"), tmp / "art/Cheeseburger.ttf");
}

TEST_F(ContactSheetDrawing, SaysWhyItCannotWrite) {
    struct Case {
        const char* what;
        std::string out;
    };
    // A folder by the name of the output file, which the sheet cannot replace.
    fs::create_directories(tmp / "taken.png");
    const Case cases[] = {
        {"in a folder that is not there", tmp / "no/such/sheet.png"},
        {"over a folder", tmp / "taken.png"},
    };
    for (const Case& c : cases) {
        const Sheet::Outcome o = draw(c.out);
        EXPECT_NE(o.error.find("cannot be written"), std::string::npos) << c.what << ": " << o.error;
    }
    // Drawing must not create the parent folders it lacks.
    EXPECT_FALSE(fs::exists(tmp / "no"));
}

// ---------------------------------------------------------------------------
// The command

struct CommandRun {
    // Remains -1 when the program did not exit by itself, which matches no expected status.
    int status = -1;
    std::string out, err;
};

// Runs the built program through the shell. `args` is pasted in as it stands, so callers quote
// their own paths. Both streams go to fixed names in `tmp`, so runs that share a folder must
// follow one another.
CommandRun run(const eng::test::TempDir& tmp, const std::string& args) {
    const std::string cmd = std::string("'") + CHORES_ASSETS_EXE + "' " + args + " >'" + (tmp / "stdout") +
                            "' 2>'" + (tmp / "stderr") + "'";
    const int raw = std::system(cmd.c_str());
    CommandRun r;
    // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512. A
    // program ended by a signal has no exit code and gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = eng::test::fileBytes(tmp / "stdout");
    r.err = eng::test::fileBytes(tmp / "stderr");
    return r;
}

TEST(ContactSheetCommand, AnswersEachCallWithAStatusAndAMessage) {
    eng::test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    // Only one of the manifest's six images exists here, hence the five missing in the second
    // case.
    tmp.write("art/red.png", solidPng(40, 30, kRed));
    tmp.write("sheet.tsv", kFolderManifest);
    fs::create_directories(tmp / "taken.png");
    // Built by appending: GCC 12 warns (wrongly) on "literal" + a temporary.
    const std::string art = std::string("'").append(tmp / "art").append("' ");
    // The space in front, like the one after `art`, lets the cases join the pieces without adding
    // their own.
    const std::string manifest = std::string(" --manifest '").append(tmp / "sheet.tsv").append("'");
    const std::string sheet = std::string("'").append(tmp / "sheet.png").append("'");
    struct Case {
        std::string args;
        int status;
        const char* says; // in stderr, or in stdout when the status is 0
    };
    // Status 2 is for a call that cannot be understood or a manifest that cannot be read, 1 for a
    // proper call whose sheet cannot be made. Missing pictures still end in 0. Most usage cases
    // name no manifest, so the complaint must not depend on one.
    const Case cases[] = {
        {"sheet " + art + sheet + manifest, 0, "6 images on"},
        {"sheet " + art + sheet + manifest + " --columns 2 --tile 32", 0, "5 missing, 0 broken"},
        {"--help", 0, "chores-assets sheet DIR OUT.png"},
        {"", 2, "usage:"},
        {"sheet " + art, 2, "usage:"},
        {"draw " + art + sheet, 2, "usage:"},
        {"sheet " + art + sheet + " --columns 0", 2, "usage:"},
        {"sheet " + art + sheet + " --columns two", 2, "usage:"},
        {"sheet " + art + sheet + " --tile 9999", 2, "usage:"},
        {"sheet " + art + sheet + " --tile", 2, "usage:"},
        {"sheet " + art + sheet + " --bright", 2, "usage:"},
        {"sheet " + art + sheet + " --manifest '" + (tmp / "none.tsv") + "'", 2, "cannot be read"},
        {"sheet '" + (tmp / "no-art") + "' " + sheet + manifest, 1, "no such folder"},
        {"sheet " + art + "'" + (tmp / "no/sheet.png") + "'" + manifest, 1, "cannot be written"},
        {"sheet " + art + "'" + (tmp / "taken.png") + "'" + manifest, 1, "cannot be written"},
        {"sheet " + art + sheet + manifest + " --columns 64 --tile 512", 1, "pixels wide"},
    };
    for (const Case& c : cases) {
        // Clears the sheet of the case before, so the check at the end sees only what this call
        // wrote. Removing a file that is not there is no error.
        fs::remove(tmp / "sheet.png");
        const CommandRun r = run(tmp, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        const std::string& text = c.status == 0 ? r.out : r.err;
        EXPECT_NE(text.find(c.says), std::string::npos)
            << c.args << "\nstdout: " << r.out << "stderr: " << r.err;
        // rfind from position 0 asks whether the text starts with "sheet": --help also ends in 0
        // but draws nothing. A call that fails must leave no file behind.
        const bool drew = c.status == 0 && c.args.rfind("sheet", 0) == 0;
        EXPECT_EQ(fs::exists(tmp / "sheet.png"), drew) << c.args;
    }
}

// ---------------------------------------------------------------------------
// The generated pack

TEST(ContactSheetOfThePack, ShowsEveryImageOnASheetOfTheExpectedSize) {
    eng::test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    std::vector<std::string> errors;
    const tools::Manifest m = tools::Manifest::load(CHORES_ASSET_MANIFEST, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The manifest is read a second time as raw text, because the headings are in its comments.
    // Default options are used, so the real pack must fit a sheet without any tuning.
    const Sheet::Layout l =
        Sheet::plan(m, Sheet::sections(eng::test::fileBytes(CHORES_ASSET_MANIFEST)), Sheet::Options{});
    ASSERT_TRUE(l.problem.empty()) << l.problem;
    EXPECT_EQ(l.tiles.size(), m.count(tools::AssetKind::Image));
    EXPECT_GE(l.headings.size(), 5u);

    const Sheet::Outcome o =
        Sheet::draw(l, CHORES_ASSET_PACK_DIR, Sheet::fontFor(m, CHORES_ASSET_PACK_DIR), tmp / "pack.png");
    ASSERT_TRUE(o.error.empty()) << o.error;
    // Every image must be found and readable; the empty notes also rule out a picture whose size
    // differs from the manifest.
    EXPECT_EQ(o.shown, static_cast<int>(l.tiles.size()));
    EXPECT_TRUE(o.notes.empty()) << o.notes.front();

    const Picture p = Picture::read(tmp / "pack.png");
    EXPECT_EQ(p.width, l.width);
    EXPECT_EQ(p.height, l.height);
    EXPECT_LE(p.width, Sheet::kMaxWidth);
    // Not blank: the pack's colours are there, tile by tile.
    int coloured = 0;
    // any() adds 0 or 1, so this counts tiles with at least one pixel that is not grey. Empty
    // frames and the checks behind transparency are grey and add nothing.
    for (const Sheet::Tile& t : l.tiles) coloured += p.any(t.picture, [](Rgba c) { return !isGrey(c); });
    // Up to a tenth of the pictures may be all grey. Multiplying first matters in whole numbers,
    // as 9 / 10 alone is 0: for 50 tiles the bound is 45, so 46 must have colour.
    EXPECT_GT(coloured, static_cast<int>(l.tiles.size()) * 9 / 10);
}

} // namespace

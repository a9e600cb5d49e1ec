/*
 * Draws a manifest's images as one PNG of labelled tiles under headings, and reports those that
 * are missing, broken or of another size. sections() takes the headings from the manifest's
 * comments, and plan() turns entries and headings into rectangles without touching a file. draw()
 * then loads and paints each tile and writes the sheet. Limits are checked in plan(), which leaves
 * its refusal in the layout's problem, and draw() returns that as its error before it opens the
 * output. fontFor() picks the font whose path draw() takes; without a usable one the sheet has
 * pictures but no text.
 */
#include "tools/assets/ContactSheet.h"

#include "engine/resources/AssetPaths.h"
#include "engine/resources/PngReader.h"
#include "engine/resources/StandInImage.h"
#include "tools/assets/BundledFont.h"
#include "tools/assets/CairoFont.h"
#include "tools/assets/Rgb.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tools {

namespace {

namespace fs = std::filesystem;

// The sheet's proportions, in pixels.
constexpr int kMargin = 16;
constexpr int kPad = 8;         // around each box, inside its cell
constexpr int kNameHeight = 18; // the file name line
constexpr int kInfoHeight = 14; // the size (or what is wrong) line
constexpr int kHeadingHeight = 36;
constexpr int kCheck = 8; // the transparency checks
constexpr double kNameSize = 12, kInfoSize = 10, kHeadingSize = 20, kSmallestText = 6;

// Neutral greys, so no picture's colours are lost against them; the checks
// are mid greys, so white sparks show on them as well as dark ink.
constexpr Rgb kBackdrop{0.9, 0.9, 0.9};
constexpr Rgb kCheckLight{0.8, 0.8, 0.8};
constexpr Rgb kCheckDark{0.64, 0.64, 0.64};
constexpr Rgb kMissingFill{0.82, 0.82, 0.82};
constexpr Rgb kRule{0.62, 0.62, 0.62};
constexpr Rgb kMissingFrame{0.45, 0.45, 0.45};
constexpr Rgb kQuiet{0.38, 0.38, 0.38};
constexpr Rgb kTrouble{0.78, 0.1, 0.1};

// Lines are split at '\n' alone, so a file with Windows line ends leaves a '\r' at the end of each
// line, which is dropped here.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

bool isBlank(std::string_view line) {
    return trimmed(line).empty();
}

bool isComment(std::string_view line) {
    const std::string t = trimmed(line);
    return !t.empty() && t.front() == '#';
}

// The scale that fits w x h into a square of `side` without enlarging it.
double fitScale(int w, int h, int side) {
    // The tighter side decides: 200x100 into 100 gives min(1, 0.5, 1) = 0.5, and a 20x10 picture
    // stays at 1.
    return std::min({1.0, static_cast<double>(side) / w, static_cast<double>(side) / h});
}

enum class State { Shown, Missing, Broken };

// Starts as Missing, so a return before the file is found needs no further set-up. The size and
// pixels count only when the state is Shown.
struct Loaded {
    State state = State::Missing;
    std::string detail; // why it is broken
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Read and decoded through the game's own limits, so the sheet calls broken
// exactly what the game would refuse.
Loaded load(const fs::path& dir, const std::string& name) {
    Loaded l;
    std::error_code ec;
    // A name that is not plain counts as missing without a look at the disk.
    if (!Manifest::isPlainName(name) || !fs::is_regular_file(dir / name, ec)) return l;
    // From here on the file exists, so each early return means broken.
    l.state = State::Broken;
    const eng::AssetPaths::FileRead read = eng::AssetPaths::readFile((dir / name).string());
    if (!read.bytes) {
        l.detail = read.problem;
        return l;
    }
    const eng::PngRead png = eng::decodePngPixels(*read.bytes, l.rgba);
    if (!png.ok()) {
        l.detail = png.problem;
        return l;
    }
    l.state = State::Shown;
    l.width = png.width;
    l.height = png.height;
    return l;
}

// Straight RGBA rows into a surface of Cairo's premultiplied pixels.
cairo_surface_t* surfaceOf(const std::vector<std::uint8_t>& rgba, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo returns an error surface and not null, and such a surface has no pixels to write to.
    // The caller checks the status and destroys the surface in either case.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    // Cairo requires a flush before its pixels are touched directly and mark_dirty after, or it
    // may go on using what it held before.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Adding 127 rounds to nearest: 3 at alpha 128 is 384 / 255, about 1.5, and gives 2 where
    // plain division would give 1.
    const auto premultiplied = [](unsigned c, unsigned a) { return (c * a + 127) / 255; };
    for (int y = 0; y < h; ++y) {
        // Cairo's rows may be padded, so they are found through the stride, while the source rows
        // lie packed at w * 4 bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* p = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            const unsigned a = p[3];
            // ARGB32 is a whole 32-bit number in the machine's own byte order, so shifts are right
            // on any machine where writing single bytes would not be.
            row[x] = (a << 24) | (premultiplied(p[0], a) << 16) | (premultiplied(p[1], a) << 8) |
                     premultiplied(p[2], a);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void checks(cairo_t* cr, const ContactSheet::Rect& r) {
    fillRect(cr, r.x, r.y, r.w, r.h, kCheckLight);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, kCheckDark.r, kCheckDark.g, kCheckDark.b);
    // Even rows of squares start one square in and odd rows at the edge. In a rectangle 20 wide,
    // row 0 has a dark square at 8 and row 1 has them at 0 and 16; the last would reach 24, which
    // is why the clip is set.
    for (int y = 0; y < r.h; y += kCheck)
        for (int x = (y / kCheck) % 2 == 0 ? kCheck : 0; x < r.w; x += 2 * kCheck)
            cairo_rectangle(cr, r.x + x, r.y + y, kCheck, kCheck);
    cairo_fill(cr);
    cairo_restore(cr);
}

// `pixels` stretched over `to`, as the game stretches every image to the
// manifest's size.
void paintPixels(cairo_t* cr, const std::vector<std::uint8_t>& rgba, int w, int h,
                 const ContactSheet::Rect& to) {
    cairo_surface_t* image = surfaceOf(rgba, w, h);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_rectangle(cr, to.x, to.y, to.w, to.h);
        // Needed because of the repeated edges below: cairo_paint fills all that the clip allows,
        // so without it the edge pixels would cover the whole sheet.
        cairo_clip(cr);
        // The move comes before the scaling, or the offset would be scaled as well.
        cairo_translate(cr, to.x, to.y);
        cairo_scale(cr, static_cast<double>(to.w) / w, static_cast<double>(to.h) / h);
        cairo_set_source_surface(cr, image, 0, 0);
        // Filter and extend belong to the pattern that set_source_surface has just made, so they
        // have to be set after it and again for each picture.
        cairo_pattern_t* pattern = cairo_get_source(cr);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        // Edge pixels repeat outwards instead of fading into the backdrop.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
}

void missingFrame(cairo_t* cr, const ContactSheet::Rect& r) {
    const double dash[] = {4, 3};
    fillRect(cr, r.x, r.y, r.w, r.h, kMissingFill);
    cairo_save(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, kMissingFrame.r, kMissingFrame.g, kMissingFrame.b);
    // The half pixel puts the line on pixel centres, so it is one sharp pixel wide, and the size
    // less one keeps it inside the rectangle. A side of one pixel gives 0 and not a negative
    // length.
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, std::max(0, r.w - 1), std::max(0, r.h - 1));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// One line of text at `size`, smaller when it would be wider than `within`,
// centred in it or from its left; cut at its edges when even the smallest
// size is too wide.
void writeLine(cairo_t* cr, const std::string& s, const ContactSheet::Rect& within, double baseline,
               double size, Rgb colour, bool centred) {
    if (s.empty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, within.x, within.y, within.w, within.h);
    cairo_clip(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    if (ext.x_advance > within.w && ext.x_advance > 0) {
        // Text 200 wide at size 12 in a space of 150 drops to 9. It is then measured again,
        // because centring needs the new width.
        cairo_set_font_size(cr, std::max(kSmallestText, size * within.w / ext.x_advance));
        cairo_text_extents(cr, s.c_str(), &ext);
    }
    // When the text is still too wide the offset stays 0, so its beginning is kept and its end is
    // cut.
    const double x = centred ? within.x + std::max(0.0, (within.w - ext.x_advance) / 2) : within.x;
    cairo_move_to(cr, x, baseline);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Draws one tile and says what it found.
State drawTile(cairo_t* cr, const ContactSheet::Tile& t, const fs::path& dir, std::string& info,
               std::string& note) {
    const Loaded l = load(dir, t.name);
    // The size the manifest asks for is the default line; each finding below replaces or extends
    // it.
    info = sizeText(t.width, t.height);
    switch (l.state) {
    case State::Shown:
        checks(cr, t.picture);
        paintPixels(cr, l.rgba, l.width, l.height, t.picture);
        // Only a warning: the picture is still drawn, stretched, and the state stays Shown. A
        // 64x64 file for a 128x128 row reads "is 64x64, wants 128x128".
        if (l.width != t.width || l.height != t.height) {
            info = "is " + sizeText(l.width, l.height) + ", wants " + info;
            note = "size (warning): " + t.name + ": is " + sizeText(l.width, l.height) +
                   ", the manifest says " + sizeText(t.width, t.height);
        }
        break;
    case State::Missing:
        missingFrame(cr, t.picture);
        info = "missing";
        note = "missing: " + t.name;
        break;
    case State::Broken:
        // The game's own stand-in, so the sheet shows what a player sees; its
        // checks keep their size at any size it is drawn.
        paintPixels(cr, eng::StandInImage::pixels(t.picture.w, t.picture.h), t.picture.w, t.picture.h,
                    t.picture);
        info = l.detail;
        note = "broken: " + t.name + ": " + l.detail;
        break;
    }
    return l.state;
}

// A short write is turned into a Cairo error, which then comes back from the PNG call in draw().
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// Fixed rendering of letters, whatever the machine's font settings: the
// sheet must come out the same bytes.
void steadyLetters(cairo_t* cr, cairo_font_face_t* face) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so they can go at once.
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, face);
}

} // namespace

// A heading is a comment line that follows a blank line or the start of the text and stands right
// above a row. In a block of two comment lines neither counts: the first has no row below it and
// the second no blank above.
std::vector<ContactSheet::Section> ContactSheet::sections(std::string_view text) {
    std::vector<std::string_view> lines;
    // The test is <= so that the rest after the last '\n' is also a line, even when empty. The
    // loop still ends, as pos then becomes one more than the size.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    std::vector<Section> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool afterBlank = i == 0 || isBlank(lines[i - 1]);
        const bool beforeRow = i + 1 < lines.size() && !isBlank(lines[i + 1]) && !isComment(lines[i + 1]);
        if (!isComment(lines[i]) || !afterBlank || !beforeRow) continue;
        std::string words = trimmed(trimmed(lines[i]).substr(1));
        // Drops a remark in brackets: "# Buttons (all screens)" becomes "Buttons".
        const std::size_t remark = words.find(" (");
        if (remark != std::string::npos) words = trimmed(words.substr(0, remark));
        // Numbers count from 1, to compare with the entries' own line numbers in plan().
        if (!words.empty()) out.push_back({static_cast<int>(i + 1), words});
    }
    return out;
}

// The sections must be in order of line, as sections() returns them, because each entry finds its
// own by binary search.
ContactSheet::Layout ContactSheet::plan(const Manifest& manifest, const std::vector<Section>& sections,
                                        const Options& options) {
    Layout out;
    const int columns = std::clamp(options.columns, 1, kMaxColumns);
    const int tile = std::clamp(options.tile, kMinTile, kMaxTile);
    // A tile of t pixels makes a cell t + 16 wide and t + 48 tall, the extra height being the
    // padding and the two text lines.
    const int cellW = tile + 2 * kPad;
    const int cellH = kPad + tile + kNameHeight + kInfoHeight + kPad;
    out.width = 2 * kMargin + columns * cellW;
    // Counted wide: a manifest of many rows must be refused, not wrap round.
    long long y = kMargin;
    int column = 0;
    bool rowOpen = false;
    const Section* current = nullptr;
    for (const AssetEntry& e : manifest.entries()) {
        if (e.kind != AssetKind::Image) continue;
        const auto after = std::upper_bound(sections.begin(), sections.end(), e.line,
                                            [](int line, const Section& s) { return line < s.line; });
        const Section* section = after == sections.begin() ? nullptr : &*(after - 1);
        // A new section closes the row in progress even when it is not full. A heading is placed
        // only when an image under it turns up, so sections without images leave no trace.
        if (section != current) {
            if (rowOpen) y += cellH;
            column = 0;
            rowOpen = false;
            current = section;
            // The check keeps the cast to int within range, while y itself goes on growing.
            if (section && y < kMaxHeight)
                out.headings.push_back(
                    {section->text, {kMargin, static_cast<int>(y), out.width - 2 * kMargin, kHeadingHeight}});
            if (section) y += kHeadingHeight;
        }
        // The row breaks only when another image needs room, so a last row that is exactly full is
        // not followed by an empty one.
        if (column == columns) {
            y += cellH;
            column = 0;
        }
        rowOpen = true;
        // Past the limit no tile is made, but columns and rows are still counted, so that the
        // message can give the full height.
        if (y >= kMaxHeight) {
            ++column;
            continue;
        }
        Tile t;
        t.name = e.name;
        t.width = e.width;
        t.height = e.height;
        const int cellX = kMargin + column * cellW;
        t.box = {cellX + kPad, static_cast<int>(y) + kPad, tile, tile};
        const double s = fitScale(e.width, e.height, tile);
        const int pw = std::clamp(static_cast<int>(std::lround(e.width * s)), 1, tile);
        // A very flat picture would round away: 300x1 into 100 gives 0.33, which becomes 0 and is
        // raised to 1.
        const int ph = std::clamp(static_cast<int>(std::lround(e.height * s)), 1, tile);
        t.picture = {t.box.x + (tile - pw) / 2, t.box.y + (tile - ph) / 2, pw, ph};
        t.label = {cellX + 2, t.box.y + tile, cellW - 4, kNameHeight + kInfoHeight};
        out.tiles.push_back(std::move(t));
        ++column;
    }
    if (rowOpen) y += cellH;
    const long long height = y + kMargin;
    // Cut to one above the limit, so it fits an int and still shows as too tall. The message uses
    // the uncut height.
    out.height = static_cast<int>(std::min<long long>(height, kMaxHeight + 1));
    // Each image leaves its row open, and only the next section closes it for a moment, so a
    // closed row at the end means that no image was seen.
    if (!rowOpen)
        out.problem = "the manifest lists no images";
    else if (out.width > kMaxWidth)
        out.problem = "a sheet " + std::to_string(columns) + " tiles of " + std::to_string(tile) +
                      " pixels across would be " + std::to_string(out.width) + " pixels wide, more than " +
                      std::to_string(kMaxWidth);
    else if (height > kMaxHeight)
        out.problem = "the sheet would be " + std::to_string(height) + " pixels tall, more than " +
                      std::to_string(kMaxHeight);
    return out;
}

ContactSheet::Outcome ContactSheet::draw(const Layout& layout, const std::string& dir,
                                         const std::string& fontPath, const std::string& outPath) {
    Outcome o;
    if (!layout.problem.empty()) {
        o.error = layout.problem;
        return o;
    }
    // Opened before anything is drawn: a place that cannot be written is
    // found out at once, and said in the system's words.
    std::FILE* file = std::fopen(outPath.c_str(), "wb");
    if (!file) {
        o.error = std::string("cannot be written: ") + std::strerror(errno);
        return o;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    const CairoFont font(fontPath);
    const bool letters = font.face() != nullptr;
    if (letters) steadyLetters(cr, font.face());
    fillRect(cr, 0, 0, layout.width, layout.height, kBackdrop);

    for (const Heading& h : layout.headings) {
        if (letters)
            writeLine(cr, h.text, h.band, h.band.y + h.band.h - 12, kHeadingSize, colours::ink, false);
        fillRect(cr, h.band.x, h.band.y + h.band.h - 6, h.band.w, 1, kRule);
    }
    const fs::path folder(dir);
    for (const Tile& t : layout.tiles) {
        std::string info, note;
        const State state = drawTile(cr, t, folder, info, note);
        o.shown += state == State::Shown;
        o.missing += state == State::Missing;
        o.broken += state == State::Broken;
        // A shown tile has a note only when its size differs. A note of any other kind for shown
        // tiles would be counted here too.
        o.otherSize += state == State::Shown && !note.empty();
        if (!note.empty()) o.notes.push_back(note);
        if (!letters) continue;
        const Rgb infoColour = state == State::Shown && note.empty() ? kQuiet : kTrouble;
        writeLine(cr, t.name, t.label, t.label.y + kNameHeight - 5, kNameSize, colours::ink, true);
        writeLine(cr, info, t.label, t.label.y + kNameHeight + kInfoHeight - 4, kInfoSize, infoColour, true);
    }

    // A Cairo context keeps its first error and ignores later drawing, so one check after all
    // tiles covers them all.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        o.error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (o.error.empty()) {
        const cairo_status_t st = cairo_surface_write_to_png_stream(surface, writeToFile, file);
        if (st != CAIRO_STATUS_SUCCESS)
            o.error = std::string("cannot write PNG: ") + cairo_status_to_string(st);
    }
    cairo_surface_destroy(surface);
    // Buffered bytes may reach the disk only here, so a full disk can show up as late as this. An
    // earlier error is kept, as it is nearer the cause.
    if (std::fclose(file) != 0 && o.error.empty())
        o.error = std::string("cannot be written: ") + std::strerror(errno);
    // Leaves no empty or half-written sheet behind. Whatever stood at this path before was already
    // emptied when the file was opened.
    if (!o.error.empty()) {
        std::error_code ec;
        fs::remove(outPath, ec);
    }
    return o;
}

std::string ContactSheet::fontFor(const Manifest& manifest, const std::string& dir) {
    for (const AssetEntry& e : manifest.entries()) {
        if (e.kind != AssetKind::Font || !Manifest::isPlainName(e.name)) continue;
        const std::string path = (fs::path(dir) / e.name).string();
        std::error_code ec;
        // The font is opened just to see that it works, so a damaged one is passed over for the
        // next row or, at the end, the installed font.
        if (fs::is_regular_file(path, ec) && CairoFont(path).face()) return path;
    }
    return BundledFont::locate();
}

} // namespace tools

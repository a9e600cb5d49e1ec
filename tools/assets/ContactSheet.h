#pragma once
// Every image of a pack on one PNG, in manifest order under the manifest's
// section headings, each scaled down into a tile with its file name and
// size below it: what an artist looks at to see what there is to replace.
// A file the folder lacks is drawn as an empty dashed frame, a file the game
// cannot use as the game's own stand-in, so the sheet of any folder can be
// drawn.
#include "tools/assets/Manifest.h"

#include <string>
#include <string_view>
#include <vector>

namespace tools {

class ContactSheet {
  public:
    // Beyond these the sheet is refused rather than drawn: a sheet wider than
    // a screen cannot be looked at, and 4096 x 16384 is already 256 MiB of
    // pixels to hold while it is written.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 16384;
    static constexpr int kMinTile = 32, kMaxTile = 512;
    static constexpr int kMaxColumns = 64;

    struct Options {
        int columns = 10;
        int tile = 144; // the side of the square each image is scaled down into
    };

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    struct Tile {
        std::string name;
        int width = 0, height = 0; // the manifest's size
        Rect box;                  // the tile's square
        Rect picture;              // the image scaled into the box, centred
        Rect label;                // the name and size lines under the box
    };

    struct Heading {
        std::string text;
        Rect band;
    };

    struct Layout {
        int width = 0, height = 0;
        std::vector<Tile> tiles; // the manifest's images in its order
        std::vector<Heading> headings;
        std::string problem; // why this sheet is not drawn; empty when it can be
    };

    // The section headings of a manifest's text: a comment line standing
    // alone between a blank line and a row. Each is the 1-based line it is on
    // and its words, without a trailing remark in parentheses.
    struct Section {
        int line = 0;
        std::string text;
    };
    static std::vector<Section> sections(std::string_view manifestText);

    // Where everything goes: each section of images starts a new row under
    // its heading. Reads no files.
    static Layout plan(const Manifest& manifest, const std::vector<Section>& sections,
                       const Options& options);

    struct Outcome {
        int shown = 0, missing = 0, broken = 0, otherSize = 0;
        std::vector<std::string> notes; // one line per file that is not as the manifest says
        std::string error;              // why nothing was written; empty when the PNG was
    };

    // Draws the files of `dir` on the layout and writes the PNG to `outPath`,
    // the same bytes for the same files. The names are lettered in the font
    // file `fontPath` (none when it does not open).
    static Outcome draw(const Layout& layout, const std::string& dir, const std::string& fontPath,
                        const std::string& outPath);

    // The pack's own font in `dir` when it opens, else the face we bundle;
    // empty when there is neither.
    static std::string fontFor(const Manifest& manifest, const std::string& dir);
};

} // namespace tools

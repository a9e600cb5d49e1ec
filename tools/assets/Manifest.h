#pragma once
// The list of every asset file the game asks for by name, read from
// manifest.tsv: one row per file, tab-separated columns
//
//   name  kind  size  look  colour  label  why
//
// name    the file name exactly as the game writes it (two spaces, odd
//         spellings and all); a plain name, never a path
// kind    image | particle | sound | font
// size    image: "WxH" in pixels; sound: seconds ("0.4"); otherwise "-"
// look    what the generator draws or plays: a painter, recipe or voice
//         name followed by its arguments, space-separated
// colour  "#rrggbb" main colour, or "-"
// label   text drawn on an image, or spoken for a voice prompt; "-" for none
// why     why the size is what it is (free text, may be empty)
//
// Blank lines and lines starting with '#' are comments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class AssetKind { Image, Particle, Sound, Font };

struct AssetEntry {
    std::string name;
    AssetKind kind = AssetKind::Image;
    int width = 0, height = 0; // pixels, images only
    double seconds = 0.0;      // sounds only
    std::vector<std::string> look;
    std::string colour; // "#rrggbb" or empty
    std::string label;  // empty for none
    std::string why;
    int line = 0; // 1-based line in the manifest, for messages

    // The look's first word ("button"), or empty.
    const std::string& painter() const;
    // Look argument i after the painter name, or `fallback`.
    std::string arg(std::size_t i, const std::string& fallback = "") const;
};

class Manifest {
  public:
    // Reads the text of a manifest. Bad rows are skipped and described in
    // `errors` (one line each, with the line number); a manifest with errors
    // should not be used to build a pack.
    static Manifest parse(std::string_view text, std::vector<std::string>& errors);
    // The same from a file; an unreadable file gives an empty manifest and
    // one error.
    static Manifest load(const std::string& path, std::vector<std::string>& errors);

    // A manifest name must be a plain file name: not empty, no folder part,
    // no "..", no control characters, and an extension that fits its kind.
    static bool isPlainName(std::string_view name);
    static std::optional<AssetKind> kindForExtension(std::string_view name);
    static const char* kindName(AssetKind kind);

    const std::vector<AssetEntry>& entries() const { return entries_; }
    const AssetEntry* find(std::string_view name) const;
    std::size_t count(AssetKind kind) const;

  private:
    std::vector<AssetEntry> entries_;
};

} // namespace tools

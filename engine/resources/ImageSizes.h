#pragma once
// The size every image of the game should have, by file name: what the
// asset manifest says. The texture cache shows each listed image at this
// size, whatever the file holds, so a button drawn at another size, or
// replaced by a stand-in, still covers the place the game touches it at.
//
// Read from the manifest's own text (tools/assets/manifest.tsv, which every
// generated pack carries as kPackFile): tab-separated rows of at least
//
//   name  kind  size        e.g.  play.png  image  200x200
//
// Only "image" rows with a "WxH" size are taken; comments ('#'), blank lines
// and every other row are skipped, and the columns after the size are not
// read.
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct PixelSize {
    int width = 0, height = 0;
};

class ImageSizes {
  public:
    // The manifest's name inside a generated pack folder.
    static constexpr const char* kPackFile = "manifest.tsv";

    static ImageSizes parse(std::string_view manifest);
    // The sizes from the manifest in the pack folder `dir`; empty (and said
    // when verbose) when it has none.
    static ImageSizes inPack(const std::string& dir);

    void set(const std::string& name, PixelSize size) { sizes_[name] = size; }
    // The size of `name`, or null when the manifest does not list it.
    const PixelSize* find(const std::string& name) const;
    std::size_t count() const { return sizes_.size(); }

  private:
    std::unordered_map<std::string, PixelSize> sizes_;
};

} // namespace eng

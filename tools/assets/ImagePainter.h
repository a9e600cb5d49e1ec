#pragma once
// Draws one manifest image with Cairo and writes it as a PNG of exactly the
// manifest's size. One painter per thread: it owns its font handle.
#include "tools/assets/CairoFont.h"
#include "tools/assets/Manifest.h"

#include <string>

namespace tools {

class ImagePainter {
  public:
    // `fontPath` letters the labels; empty (or unreadable) draws no text.
    explicit ImagePainter(const std::string& fontPath);

    // Paints `entry` and writes the PNG to `path`. Returns empty on success,
    // else what went wrong.
    std::string paint(const AssetEntry& entry, const std::string& path) const;

    // True when the look's painter name is one we draw.
    static bool knows(const std::string& painter);

  private:
    CairoFont font_;
};

} // namespace tools

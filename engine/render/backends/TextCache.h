#pragma once
// Text for the SDL renderer: finds font files, keeps them open per size, and
// keeps rendered lines as painter images keyed by (text, font, pixel size).
// Text is rendered white and tinted when drawn, so a colour change costs
// nothing.
//
// A font name is an asset name without extension ("Cheeseburger"): the
// asset roots are asked for "<name>.ttf", then "<name>.otf" (a name that
// already ends in one of those is asked for as it is). When neither is
// there, or the file does not open as a font, the bundled font is used.
#include "engine/core/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class AssetPaths;
class PaintImage;
class Painter;

class TextCache {
  public:
    // Entries not drawn in the last frame are dropped once there are more
    // than this many (a counter that changes every frame must not pile up).
    static constexpr std::size_t kMaxTextures = 256;
    static constexpr int kMaxPixelSize = 1024;

    // `painter` makes the images and must outlive the cache.
    explicit TextCache(Painter& painter);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Text {
        PaintImage* image = nullptr; // owned by the cache; null: nothing to draw
        int width = 0, height = 0;   // pixels
    };
    // `text` rendered at `pixelSize` (clamped to 1 .. kMaxPixelSize).
    Text get(const std::string& text, const std::string& font, int pixelSize);
    // The size of `text` at `size` points, from the font's own metrics; the
    // estimate when no font can be opened at all.
    Size measure(const std::string& text, const std::string& font, float size);

    // Marks the end of a drawn frame (for dropping unused text).
    void endFrame();
    // Drops the text not drawn since the last endFrame() (the screen changed).
    void dropUndrawn();
    // Drops every text image (the fonts stay open).
    void dropTextures();
    std::size_t textureCount() const { return texts_.size(); }

    // Full path of the font file `name` stands for, or "" when missing.
    static std::string resolveFontFile(const std::string& name, const AssetPaths& assets);
    // The bundled font: Comic Neue from the Debian font package, else
    // DejaVu Sans; found under /usr/share/fonts once per process. "" if none.
    static const std::string& bundledFontPath();

  private:
    struct Entry {
        Text text;
        std::unique_ptr<PaintImage> owned; // text.image
        std::uint64_t lastFrame = 0;
    };
    TTF_Font* font(const std::string& name, int pixelSize);
    TTF_Font* openFont(const std::string& path, int pixelSize);
    std::string fontFileFor(const std::string& name);

    Painter& painter_;
    bool ttf_ = false; // TTF_Init succeeded
    std::uint64_t frame_ = 1;
    std::map<std::tuple<std::string, std::string, int>, Entry> texts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_; // by file; null: does not open
    std::map<std::string, std::string> files_;               // roots + name -> file ("" missing)
};

} // namespace eng

#pragma once
// One texture per image file name. Nodes that draw a texture hold a
// reference to it; the cache holds one more, so a sprite swapping between
// images of its screen finds them loaded. At a scene change the engine asks
// the cache to let go of every texture only the cache still holds: the
// screen left behind no longer costs memory, and an image the next screen
// shares with it stays. Never returns null.
#include "engine/resources/ImageSizes.h"
#include "engine/resources/PngReader.h"
#include "engine/resources/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace eng {

class AssetPaths;

class TextureCache {
  public:
    explicit TextureCache(const AssetPaths& paths) : paths_(paths) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sizes images should have (the manifest's), for textures made after
    // this: a listed image is shown at its size and has a stand-in.
    void setExpectedSizes(ImageSizes sizes) { expected_ = std::move(sizes); }
    const ImageSizes& expectedSizes() const { return expected_; }
    // Output pixels per design point on each axis (the frame over the design
    // resolution). A listed image keeps no more pixels than its size times
    // this, and never fewer than its size; for decodes from now on.
    void setDrawScale(float x, float y);

    // The texture for `name`, loading its header on first use. A caller that
    // keeps it past the next scene change holds a reference (nodes do).
    Texture* get(const std::string& name);
    // A texture made from pixels already in memory (embedded particle images).
    Texture* addDecoded(const std::string& key, int width, int height, std::vector<std::uint8_t> rgba);
    std::size_t size() const { return map_.size(); }
    // Lets go of every texture nobody but the cache holds; returns how many.
    std::size_t releaseUnused();
    // How many calls of releaseUnused() let go of something: a renderer that
    // sees it change drops what it made for textures that are gone.
    std::uint64_t releases() const { return releases_; }
    // Forget renderer handles (the drawing surface was re-created).
    void dropRendererHandles();
    template <class F> void forEach(F&& f) {
        for (auto& [k, t] : map_) f(*t);
    }

  private:
    // The most pixels a side a texture shown at `shown` keeps.
    PixelSize keptFor(const PixelSize* shown) const;

    const AssetPaths& paths_;
    ImageSizes expected_;
    float scaleX_ = 1, scaleY_ = 1;
    std::unordered_map<std::string, Texture*> map_;
    std::uint64_t releases_ = 0;
};

} // namespace eng

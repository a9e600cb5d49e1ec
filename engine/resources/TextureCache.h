#pragma once
// One texture per image file name, kept for the life of the engine so a
// sprite can swap images cheaply. Never returns null.
#include "engine/resources/ImageSizes.h"
#include "engine/resources/PngReader.h"
#include "engine/resources/Texture.h"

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

    // The texture for `name`, loading its header on first use.
    Texture* get(const std::string& name);
    // A texture made from pixels already in memory (embedded particle images).
    Texture* addDecoded(const std::string& key, int width, int height, std::vector<std::uint8_t> rgba);
    std::size_t size() const { return map_.size(); }
    // Forget renderer handles (the drawing surface was re-created).
    void dropRendererHandles();
    template <class F> void forEach(F&& f) {
        for (auto& [k, t] : map_) f(*t);
    }

  private:
    const AssetPaths& paths_;
    ImageSizes expected_;
    std::unordered_map<std::string, Texture*> map_;
};

} // namespace eng

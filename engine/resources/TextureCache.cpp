#include "engine/resources/TextureCache.h"

#include "engine/resources/AssetPaths.h"

#include <algorithm>
#include <cmath>

namespace eng {

TextureCache::~TextureCache() {
    for (auto& [name, texture] : map_) texture->release();
}

void TextureCache::setDrawScale(float x, float y) {
    // Below 1 the manifest's size holds: a window made larger later still
    // finds the art as sharp as the design frame shows it.
    scaleX_ = std::isfinite(x) ? std::max(x, 1.f) : 1.f;
    scaleY_ = std::isfinite(y) ? std::max(y, 1.f) : 1.f;
    for (auto& [name, texture] : map_) texture->setKeptSize(keptFor(expected_.find(name)));
}

PixelSize TextureCache::keptFor(const PixelSize* shown) const {
    if (!shown) return {};
    const auto side = [](int points, float scale) {
        const double px = std::ceil(static_cast<double>(points) * scale - 1e-3);
        return static_cast<int>(std::min<double>(px, kMaxPngSide));
    };
    return {side(shown->width, scaleX_), side(shown->height, scaleY_)};
}

Texture* TextureCache::get(const std::string& name) {
    if (auto it = map_.find(name); it != map_.end()) return it->second;

    const PixelSize* shown = expected_.find(name);
    Texture* texture = Texture::open(name, paths_.findAll(name), shown);
    texture->setKeptSize(keptFor(shown));
    map_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::addDecoded(const std::string& key, int width, int height,
                                  std::vector<std::uint8_t> rgba) {
    // Whoever holds the texture under `key` keeps seeing the same pixels, so
    // an existing key keeps its texture rather than being replaced.
    if (auto it = map_.find(key); it != map_.end()) return it->second;
    auto* texture = new Texture(key, width, height, std::move(rgba));
    map_.emplace(key, texture);
    return texture;
}

std::size_t TextureCache::releaseUnused() {
    const std::size_t before = map_.size();
    std::erase_if(map_, [](const auto& entry) {
        Texture* t = entry.second;
        if (t->refCount() > 1) return false;
        t->release();
        return true;
    });
    const std::size_t released = before - map_.size();
    if (released > 0) ++releases_;
    return released;
}

void TextureCache::dropRendererHandles() {
    for (auto& [name, texture] : map_) texture->rendererHandle = nullptr;
}

} // namespace eng

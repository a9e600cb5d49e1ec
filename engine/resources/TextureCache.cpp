#include "engine/resources/TextureCache.h"

#include "engine/resources/AssetPaths.h"

namespace eng {

TextureCache::~TextureCache() {
    for (auto& [name, texture] : map_) texture->release();
}

Texture* TextureCache::get(const std::string& name) {
    if (auto it = map_.find(name); it != map_.end()) return it->second;

    Texture* texture = Texture::open(name, paths_.findAll(name), expected_.find(name));
    map_.emplace(name, texture);
    return texture;
}

Texture* TextureCache::addDecoded(const std::string& key, int width, int height,
                                  std::vector<std::uint8_t> rgba) {
    // Textures live as long as the cache and sprites hold plain pointers to
    // them, so an existing key keeps its texture rather than being replaced.
    if (auto it = map_.find(key); it != map_.end()) return it->second;
    auto* texture = new Texture(key, width, height, std::move(rgba));
    map_.emplace(key, texture);
    return texture;
}

void TextureCache::dropRendererHandles() {
    for (auto& [name, texture] : map_) texture->rendererHandle = nullptr;
}

} // namespace eng

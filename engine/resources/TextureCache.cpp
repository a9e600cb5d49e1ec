#include "engine/resources/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

// Signature, then the IHDR chunk: length, type, 13 bytes of data, CRC.
constexpr std::size_t kPngHeaderBytes = 8 + 4 + 4 + 13 + 4;
constexpr std::array<unsigned char, 8> kPngSignature{137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
// Our largest art is a few thousand pixels a side; a header promising more
// than this is damage, and decoding it would only exhaust memory.
constexpr std::uint32_t kMaxDecodeSide = 16384;
constexpr std::uint64_t kMaxDecodePixels = 64ull * 1024 * 1024;

std::uint32_t readBigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

bool readPngSize(const std::string& bytes, int& width, int& height) {
    width = 0;
    height = 0;
    if (bytes.size() < kPngHeaderBytes) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kPngSignature.data(), kPngSignature.size()) != 0) return false;
    if (readBigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    // The CRC covers the chunk type and data; it catches a damaged header that
    // would otherwise hand out an absurd size.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), p + 12, 4 + 13);
    if (readBigEndian32(p + 29) != static_cast<std::uint32_t>(crc)) return false;
    const std::uint32_t w = readBigEndian32(p + 16);
    const std::uint32_t h = readBigEndian32(p + 20);
    // PNG sizes are 1 .. 2^31-1.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool decodePng(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    width = 0;
    height = 0;
    rgba.clear();
    if (bytes.size() < kPngSignature.size()) return false;

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxDecodeSide ||
        image.height > kMaxDecodeSide ||
        std::uint64_t{image.width} * std::uint64_t{image.height} > kMaxDecodePixels) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
    // Row stride 0: rows packed at width*4 bytes, the top row first.
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(out);
    return true;
}

TextureCache::~TextureCache() {
    for (auto& [name, texture] : map_) texture->release();
}

Texture* TextureCache::get(const std::string& name) {
    if (auto it = map_.find(name); it != map_.end()) return it->second;

    int width = 0;
    int height = 0;
    std::string path;
    if (auto full = paths_.resolve(name)) {
        path = std::move(*full);
        // Only the header: decoding waits until somebody asks for pixels.
        std::string head(kPngHeaderBytes, '\0');
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        if (!readPngSize(head, width, height)) verboseOnce("image is not a readable PNG: " + name);
    } else {
        verboseOnce("missing image: " + name);
    }
    auto* texture = new Texture(name, std::move(path), width, height);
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

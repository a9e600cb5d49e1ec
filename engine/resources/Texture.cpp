#include "engine/resources/Texture.h"

#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"

#include <fstream>
#include <iterator>

namespace eng {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(0), height_(0), decoded_(true) {
    const bool sizeOk = width > 0 && height > 0 &&
                        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (sizeOk) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
    }
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (decoded_) return pixels_;
    decoded_ = true;
    if (!valid() || path_.empty()) return pixels_;

    std::ifstream in(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
    // The size was promised from the header; pixels of another size (the file
    // changed under us) would make every consumer index out of bounds.
    if (in.bad() || !decodePng(bytes, w, h, rgba) || w != width_ || h != height_) {
        verboseOnce("image cannot be decoded: " + name_);
        return pixels_;
    }
    pixels_ = std::move(rgba);
    return pixels_;
}

} // namespace eng

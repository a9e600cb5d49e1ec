#include "engine/render/backends/RasterImage.h"

#include <cstring>

namespace eng {

RasterImage::RasterImage(const std::uint8_t* rgba, int width, int height, std::size_t pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < static_cast<std::size_t>(width) * 4) return;
    const std::size_t w = static_cast<std::size_t>(width);
    // Every byte is written below: no need to clear them first (a plain new[]
    // leaves them uncleared, as make_unique_for_overwrite would; not every
    // standard library we build with has that one).
    const std::size_t bytes = w * static_cast<std::size_t>(height) * 4;
    pixels_.reset(new std::uint8_t[bytes + kSpare]);
    std::memset(&pixels_[bytes], 0, kSpare);
    std::uint8_t* out = pixels_.get();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * pitch;
        for (std::size_t x = 0; x < w; ++x, in += 4, out += 4) {
            const unsigned a = in[3];
            // Most art is opaque: nothing to work out there (c * 255 / 255
            // rounded is c).
            if (a == 255) {
                std::memcpy(out, in, 4);
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // Rounded c * a / 255.
                const unsigned t = in[k] * a + 128u;
                out[k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
            }
            out[3] = in[3];
        }
    }
    width_ = width;
    height_ = height;
}

} // namespace eng

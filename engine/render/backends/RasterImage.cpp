#include "engine/render/backends/RasterImage.h"

namespace eng {

RasterImage::RasterImage(const std::uint8_t* rgba, int width, int height, std::size_t pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < static_cast<std::size_t>(width) * 4) return;
    const std::size_t w = static_cast<std::size_t>(width);
    pixels_.resize(w * static_cast<std::size_t>(height) * 4);
    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * pitch;
        for (std::size_t x = 0; x < w; ++x, in += 4, out += 4) {
            const unsigned a = in[3];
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

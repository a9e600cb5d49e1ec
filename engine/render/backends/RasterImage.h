#pragma once
// A picture for our rasteriser: premultiplied RGBA8 (colour times alpha), so
// filtering next to a transparent texel never darkens an edge.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class RasterImage {
  public:
    // From straight-alpha RGBA8 rows of `pitch` bytes, top row first. Sizes
    // that are not positive, or a pitch shorter than a row, give an empty
    // image (which draws nothing).
    RasterImage(const std::uint8_t* rgba, int width, int height, std::size_t pitch);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Texel (x, y), 4 bytes r, g, b, a; 0 <= x < width, 0 <= y < height.
    const std::uint8_t* texel(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        4];
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace eng

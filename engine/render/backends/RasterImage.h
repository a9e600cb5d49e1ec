#pragma once
// A picture for our rasteriser: premultiplied RGBA8 (colour times alpha), so
// filtering next to a transparent texel never darkens an edge.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace eng {

class RasterImage {
  public:
    static constexpr std::size_t kSpare = 4;

    // From straight-alpha RGBA8 rows of `pitch` bytes, top row first. Sizes
    // that are not positive, or a pitch shorter than a row, give an empty
    // image (which draws nothing).
    RasterImage(const std::uint8_t* rgba, int width, int height, std::size_t pitch);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return !pixels_; }
    // Texel (x, y), 4 bytes r, g, b, a; 0 <= x < width, 0 <= y < height.
    // The bytes run on, row after row, with kSpare more after the last
    // texel, so a texel and its right neighbour read as one 8-byte load
    // anywhere.
    const std::uint8_t* texel(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        4];
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint8_t[]> pixels_; // null when empty
};

} // namespace eng

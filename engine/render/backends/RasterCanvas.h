#pragma once
// Our own triangle rasteriser: every picture drawn on the CPU (screenshots,
// tests, and windows whose SDL renderer is the software one) goes through
// here rather than through SDL's software geometry, which keeps
// texture-coordinate sums in 32-bit integers and reads far outside the
// texture once a triangle is large (see SdlRenderer.h).
//
// Rules, for any input:
//   - a pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the
//     triangle; a centre exactly on an edge belongs to the triangle for which
//     that edge is a top or left one, so two triangles sharing an edge draw
//     each pixel along it exactly once (a half-transparent quad shows no
//     seam on its diagonal);
//   - only the part over the canvas is visited, whatever the coordinates: a
//     triangle far off the canvas or scaled a million times costs what it
//     covers; one with a non-finite coordinate or no area draws nothing;
//   - texture coordinates are interpolated linearly (affine), clamped at the
//     image's edges and sampled bilinearly between texel centres;
//   - the texel (white without an image) is multiplied by the interpolated
//     vertex colour, then blended as PaintBlend says; the canvas keeps its
//     own alpha the way SDL does (Normal: a + d(1 - a); Add: unchanged);
//     the arithmetic, in whole numbers, is in RasterShade.h.
// The same input always gives the same bytes, and so does any cut of the
// canvas into bands of rows drawn apart (a band takes exactly the pixels of
// its rows that the whole canvas would), so a frame can be shared out to
// threads band by band.
#include "engine/render/backends/Paint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class RasterImage;

class RasterCanvas {
  public:
    // Sizes that are not positive make an empty canvas (0 x 0).
    void resize(int width, int height);
    void clear(PaintColor color) { clear(color, 0, height_); }
    // `image` may be null (a flat colour) or empty (draws nothing).
    void triangle(const RasterImage* image, PaintBlend blend, const PaintVertex& a, const PaintVertex& b,
                  const PaintVertex& c) {
        triangle(image, blend, a, b, c, 0, height_);
    }
    // The same in the band of rows firstRow..endRow-1 only (clipped to the
    // canvas); the rest of the canvas is left alone.
    void clear(PaintColor color, int firstRow, int endRow);
    void triangle(const RasterImage* image, PaintBlend blend, const PaintVertex& a, const PaintVertex& b,
                  const PaintVertex& c, int firstRow, int endRow);

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8 rows of width() * 4 bytes, top row first.
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }
    // Pixel (x, y); black-transparent outside the canvas.
    PaintColor pixel(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace eng

#pragma once
// What SdlRenderer's scene walk has drawn, a frame at a time. Two painters:
//   GeometryPainter  SDL_RenderGeometry on a GPU renderer (windows);
//   RasterPainter    our own rasteriser into memory (offscreen pictures, and
//                    windows whose SDL renderer is the software one).
// Both are handed the same PaintBatch, so both draw the same triangles in
// the same order.
#include "engine/render/backends/Paint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace eng {

class PaintBatch;

// An image uploaded to one painter; only that painter may draw it.
class PaintImage {
  public:
    virtual ~PaintImage() = default;
};

class Painter {
  public:
    virtual ~Painter() = default;

    // An image from straight-alpha RGBA8 rows of `pitch` bytes, top row
    // first; null when it cannot be made (no pixels, too large, no memory).
    virtual std::unique_ptr<PaintImage> makeImage(const std::uint8_t* rgba, int width, int height,
                                                  std::size_t pitch) = 0;
    // A frame of width x height pixels: cleared to opaque black, then the
    // runs of `batch` in order, each made of this painter's images (or
    // none). Everything is in the target when it returns.
    virtual void paint(int width, int height, const PaintBatch& batch) = 0;
};

} // namespace eng

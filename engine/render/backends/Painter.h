#pragma once
// Where SdlRenderer's scene walk sends what it draws. Two painters:
//   GeometryPainter  SDL_RenderGeometry on a GPU renderer (windows);
//   RasterPainter    our own rasteriser into memory (offscreen pictures, and
//                    windows whose SDL renderer is the software one).
// A frame is begin(), any quads and strips in drawing order, then finish().
#include "engine/render/backends/Paint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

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
    // Starts a frame of width x height pixels, cleared to opaque black.
    virtual void begin(int width, int height) = 0;
    // A quad of corners in order around its edge (either winding); `image`
    // may be null for a flat colour.
    virtual void quad(PaintImage* image, PaintBlend blend, const PaintVertex (&corners)[4]) = 0;
    // A triangle strip (a ribbon): vertices pair up along its length.
    virtual void strip(PaintImage* image, PaintBlend blend, const std::vector<PaintVertex>& strip) = 0;
    // Everything drawn since begin() is in the target now.
    virtual void finish() = 0;
};

} // namespace eng

#pragma once
// The painter of pictures drawn on the CPU: our rasteriser into a canvas in
// memory, which the owner reads back or shows.
#include "engine/render/backends/Painter.h"
#include "engine/render/backends/RasterCanvas.h"

namespace eng {

class RasterPainter final : public Painter {
  public:
    // Plain memory, kept by the image alone: any thread may make images,
    // several at once.
    std::unique_ptr<PaintImage> makeImage(const std::uint8_t* rgba, int width, int height,
                                          std::size_t pitch) override;
    void paint(int width, int height, const PaintBatch& batch) override;

    const RasterCanvas& canvas() const { return canvas_; }

  private:
    RasterCanvas canvas_;
};

} // namespace eng

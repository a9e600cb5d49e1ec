#pragma once
// The painter of GPU windows: each run of the batch in one
// SDL_RenderGeometryRaw call, read straight from the batch's vertices.
// Images are SDL textures with linear filtering.
#include "engine/render/backends/Painter.h"

struct SDL_Renderer;

namespace eng {

class GeometryPainter final : public Painter {
  public:
    // `renderer` must not be SDL's software one (see SdlRenderer.h), and
    // must outlive every image made here.
    explicit GeometryPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

    std::unique_ptr<PaintImage> makeImage(const std::uint8_t* rgba, int width, int height,
                                          std::size_t pitch) override;
    void paint(int width, int height, const PaintBatch& batch) override;

  private:
    SDL_Renderer* renderer_;
};

} // namespace eng

#pragma once
// The painter of GPU windows: textured triangles through SDL_RenderGeometry,
// batched by QuadBatch. Images are SDL textures with linear filtering.
#include "engine/render/backends/Painter.h"
#include "engine/render/backends/QuadBatch.h"

namespace eng {

class GeometryPainter final : public Painter {
  public:
    // `renderer` must not be SDL's software one, and must outlive every
    // image made here.
    explicit GeometryPainter(SDL_Renderer* renderer) : renderer_(renderer), batch_(renderer) {}

    std::unique_ptr<PaintImage> makeImage(const std::uint8_t* rgba, int width, int height,
                                          std::size_t pitch) override;
    void begin(int width, int height) override;
    void quad(PaintImage* image, PaintBlend blend, const PaintVertex (&corners)[4]) override;
    void strip(PaintImage* image, PaintBlend blend, const std::vector<PaintVertex>& strip) override;
    void finish() override { batch_.flush(); }

  private:
    SDL_Renderer* renderer_;
    QuadBatch batch_;
    std::vector<SDL_Vertex> strip_; // reused between strips
};

} // namespace eng

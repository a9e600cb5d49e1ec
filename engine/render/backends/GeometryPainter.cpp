/*
 * Uploads RGBA pixels as SDL textures and draws a batch by handing its runs to SDL in order, so
 * later runs land on top of earlier ones. makeImage wraps each texture in an image object that
 * owns it, and paint gets the texture back from the run's image pointer. A run with no image is
 * drawn in its vertex colours alone.
 */
#include "engine/render/backends/GeometryPainter.h"

#include "engine/render/backends/PaintBatch.h"

#include <SDL.h>

#include <climits>

namespace eng {

namespace {

// Owns its texture; a copy would destroy the same texture twice, so copying is deleted.
struct GpuImage final : PaintImage {
    explicit GpuImage(SDL_Texture* t) : texture(t) {}
    ~GpuImage() override { SDL_DestroyTexture(texture); }
    GpuImage(const GpuImage&) = delete;
    GpuImage& operator=(const GpuImage&) = delete;
    SDL_Texture* texture;
};

// Images reach a painter only from its own makeImage().
SDL_Texture* textureOf(PaintImage* image) {
    return image ? static_cast<GpuImage*>(image)->texture : nullptr;
}

SDL_BlendMode sdlBlend(PaintBlend b) {
    return b == PaintBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The batch's vertices go to SDL as they are: its colour is an SDL_Color.
static_assert(sizeof(PaintColor) == sizeof(SDL_Color) && alignof(PaintColor) == alignof(SDL_Color));
// Position, colour and texture coordinates sit interleaved in one vertex, so all three streams
// step by its full size.
constexpr int kStride = static_cast<int>(sizeof(PaintVertex));

} // namespace

std::unique_ptr<PaintImage> GeometryPainter::makeImage(const std::uint8_t* rgba, int width, int height,
                                                       std::size_t pitch) {
    // SDL takes the pitch as an int, so a larger value is refused before the cast below could
    // change it.
    if (!rgba || width <= 0 || height <= 0 || pitch > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    // No GpuImage owns the texture yet, so a failed upload has to destroy it by hand.
    if (SDL_UpdateTexture(t, nullptr, rgba, static_cast<int>(pitch)) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<GpuImage>(t);
}

void GeometryPainter::paint(int, int, const PaintBatch& batch) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const PaintBatch::Run& run : batch.runs()) {
        SDL_Texture* texture = textureOf(run.image);
        if (texture) {
            // SDL takes the blend mode from the texture for textured geometry and from the
            // renderer otherwise, hence the two branches.
            SDL_SetTextureBlendMode(texture, sdlBlend(run.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(run.blend));
        }
        const PaintVertex* v = run.vertices.data();
        SDL_RenderGeometryRaw(renderer_, texture, &v->at.x, kStride,
                              reinterpret_cast<const SDL_Color*>(&v->color), kStride, &v->u, kStride,
                              static_cast<int>(run.vertices.size()), run.indices.data(),
                              static_cast<int>(run.indices.size()), sizeof(int));
    }
}

} // namespace eng

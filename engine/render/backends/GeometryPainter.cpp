#include "engine/render/backends/GeometryPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace eng {

namespace {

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

// GPU drivers are not all kind to NaN or infinite corners: such a shape
// (a node scaled by infinity, a position that is not a number) is left out.
bool finite(const PaintVertex& p) {
    return std::isfinite(p.at.x) && std::isfinite(p.at.y);
}

SDL_Vertex sdlVertex(const PaintVertex& p) {
    return {{p.at.x, p.at.y}, {p.color.r, p.color.g, p.color.b, p.color.a}, {p.u, p.v}};
}

} // namespace

std::unique_ptr<PaintImage> GeometryPainter::makeImage(const std::uint8_t* rgba, int width, int height,
                                                       std::size_t pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, rgba, static_cast<int>(pitch)) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<GpuImage>(t);
}

void GeometryPainter::begin(int, int) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void GeometryPainter::quad(PaintImage* image, PaintBlend blend, const PaintVertex (&c)[4]) {
    if (!std::all_of(std::begin(c), std::end(c), finite)) return;
    const SDL_Vertex v[4] = {sdlVertex(c[0]), sdlVertex(c[1]), sdlVertex(c[2]), sdlVertex(c[3])};
    batch_.addQuad(textureOf(image), sdlBlend(blend), v);
}

void GeometryPainter::strip(PaintImage* image, PaintBlend blend, const std::vector<PaintVertex>& strip) {
    if (!std::all_of(strip.begin(), strip.end(), finite)) return;
    strip_.clear();
    for (const PaintVertex& p : strip) strip_.push_back(sdlVertex(p));
    batch_.addStrip(textureOf(image), sdlBlend(blend), strip_);
}

} // namespace eng

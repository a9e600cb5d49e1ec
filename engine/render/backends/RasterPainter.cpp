#include "engine/render/backends/RasterPainter.h"

#include "engine/render/backends/RasterImage.h"

#include <new>

namespace eng {

namespace {

struct RasterPaintImage final : PaintImage {
    explicit RasterPaintImage(RasterImage i) : image(std::move(i)) {}
    RasterImage image;
};

// Images reach a painter only from its own makeImage().
const RasterImage* rasterOf(PaintImage* image) {
    return image ? &static_cast<RasterPaintImage*>(image)->image : nullptr;
}

} // namespace

std::unique_ptr<PaintImage> RasterPainter::makeImage(const std::uint8_t* rgba, int width, int height,
                                                     std::size_t pitch) {
    try {
        RasterImage image(rgba, width, height, pitch);
        if (image.empty()) return nullptr;
        return std::make_unique<RasterPaintImage>(std::move(image));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RasterPainter::begin(int width, int height) {
    if (canvas_.width() != width || canvas_.height() != height) canvas_.resize(width, height);
    canvas_.clear({0, 0, 0, 255});
}

void RasterPainter::quad(PaintImage* image, PaintBlend blend, const PaintVertex (&c)[4]) {
    // Two triangles on one diagonal: the rasteriser draws the pixels along
    // it once.
    const RasterImage* r = rasterOf(image);
    canvas_.triangle(r, blend, c[0], c[1], c[2]);
    canvas_.triangle(r, blend, c[0], c[2], c[3]);
}

void RasterPainter::strip(PaintImage* image, PaintBlend blend, const std::vector<PaintVertex>& strip) {
    const RasterImage* r = rasterOf(image);
    for (std::size_t i = 0; i + 2 < strip.size(); ++i)
        canvas_.triangle(r, blend, strip[i], strip[i + 1], strip[i + 2]);
}

} // namespace eng

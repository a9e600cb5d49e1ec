#include "engine/render/backends/RasterPainter.h"

#include "engine/render/backends/PaintBatch.h"
#include "engine/render/backends/RasterImage.h"
#include "engine/render/backends/RasterWorkers.h"

#include <algorithm>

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

// Rows a band of the frame: 24 bands at 768 rows, a few for each thread so
// one held up by a busy machine or a crowded part of the picture is made up
// for by the others. Every band looks at every triangle, which costs little
// next to drawing them.
constexpr int kBandRows = 32;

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

void RasterPainter::paint(int width, int height, const PaintBatch& batch) {
    if (canvas_.width() != width || canvas_.height() != height) canvas_.resize(width, height);
    const int threads = RasterWorkers::threads();
    const int rows = canvas_.height();
    const int bandRows = threads > 1 ? kBandRows : std::max(rows, 1);
    const int bands = (rows + bandRows - 1) / bandRows;
    // In each band every triangle in order, as the whole frame would have
    // them: the bands share no pixel, so they may go in any order.
    RasterWorkers::shared().run(threads, bands, [&](int band) {
        const int first = band * bandRows, end = std::min(rows, first + bandRows);
        canvas_.clear({0, 0, 0, 255}, first, end);
        for (const PaintBatch::Run& run : batch.runs()) {
            const RasterImage* image = rasterOf(run.image);
            const std::vector<PaintVertex>& v = run.vertices;
            const std::vector<int>& k = run.indices;
            for (std::size_t i = 0; i + 2 < k.size(); i += 3)
                canvas_.triangle(image, run.blend, v[static_cast<std::size_t>(k[i])],
                                 v[static_cast<std::size_t>(k[i + 1])], v[static_cast<std::size_t>(k[i + 2])],
                                 first, end);
        }
    });
}

} // namespace eng

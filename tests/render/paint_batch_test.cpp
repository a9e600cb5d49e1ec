// The batch the scene walk hands a painter: which shapes share a run (one
// GPU call each), which keep their order, what is left out, and that the
// picture painted from the runs is, byte for byte, the one drawing every
// shape in arrival order gives.
#include "engine/render/backends/PaintBatch.h"
#include "engine/render/backends/RasterCanvas.h"
#include "engine/render/backends/RasterImage.h"
#include "engine/render/backends/RasterPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Stand-ins for images: the batch only compares their addresses.
struct FakeImage final : PaintImage {};
// The look-back test takes index 0 and then one more image per run between, so it reaches index
// kLookBack at most; the case table below uses up to index 3.
FakeImage gImages[PaintBatch::kLookBack + 2];

// An upright quad over [x, x + w] x [y, y + h] (output pixels) whose
// corners carry `tag` in their u, so a run's shapes can be told apart.
// With `boundsFirst` its bounds are found first and handed in, as the
// scene walk does when it culls.
void uprightQuad(PaintBatch& b, PaintImage* image, PaintBlend blend, float x, float y, float w, float h,
                 float tag, bool boundsFirst = false) {
    // The corners go round the quad, not row by row, so triangles 0, 1, 2 and 0, 2, 3 cover it
    // without crossing.
    const PaintVertex c[4] = {{{x, y}, tag, 0, {}},
                              {{x + w, y}, tag, 0, {}},
                              {{x + w, y + h}, tag, 0, {}},
                              {{x, y + h}, tag, 0, {}}};
    PaintBatch::Box box;
    // Both ways in must build the same runs. A shape for which bounds() gives false is not handed
    // over at all, which is how the culling path drops it.
    if (!boundsFirst)
        b.quad(image, blend, c);
    else if (PaintBatch::bounds(c, box))
        b.quad(image, blend, c, box);
}

// The tags of each run's quads, in order: {{0, 2}, {1}} is a run of the
// first and third quad, then a run of the second.
std::vector<std::vector<int>> runsOf(const PaintBatch& b) {
    // Works for batches of quads only: it steps four vertices at a time and reads the tag from the
    // first corner. A strip adds as many vertices as it has points and would put the steps out.
    std::vector<std::vector<int>> out;
    for (const PaintBatch::Run& r : b.runs()) {
        out.emplace_back();
        for (std::size_t i = 0; i < r.vertices.size(); i += 4)
            out.back().push_back(static_cast<int>(r.vertices[i].u));
    }
    return out;
}

// The position of a shape in its case is also its tag, so the expected runs below are lists of
// indices into the case's shapes.
struct Shape {
    int image; // index into gImages, -1 for a flat colour
    PaintBlend blend;
    float x, y, w, h;
};

// A shape may join an earlier run of its image and blend only if it is clear of each run it would
// jump over. In "over what came between", shape 2 covers x 105 to 115 and y 5 to 15, which
// overlaps shape 1 at 100 to 110 by 0 to 10; joining run 0 would paint it under shape 1, so it
// opens a third run. Touching its own run does no harm, since order inside a run is kept.
TEST(PaintBatch, ShapesShareARunOnlyWhereNothingBetweenThemComesNear) {
    constexpr PaintBlend N = PaintBlend::Normal, A = PaintBlend::Add;
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        std::vector<std::vector<int>> runs;
    };
    // Shape 1 ends at x = 110 in the distance cases: a start at 110.5 splits the run, one at 112.5
    // joins it. In the last case the run of image 0 has grown to x = 210 by taking in shape 3, so
    // shape 4 at 205 may not pass it, though it is far from where that run began.
    const Case cases[] = {
        {"one image all along",
         {{0, N, 0, 0, 10, 10}, {0, N, 5, 5, 10, 10}, {0, N, 50, 0, 10, 10}},
         {{0, 1, 2}}},
        {"an image again, clear of what came between",
         {{0, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {0, N, 0, 50, 10, 10}},
         {{0, 2}, {1}}},
        {"an image again, over what came between",
         {{0, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {0, N, 105, 5, 10, 10}},
         {{0}, {1}, {2}}},
        {"over its own run but clear of the rest",
         {{0, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {0, N, 5, 5, 10, 10}},
         {{0, 2}, {1}}},
        {"half a pixel off what came between is too near",
         {{0, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {0, N, 110.5f, 0, 10, 10}},
         {{0}, {1}, {2}}},
        {"two pixels off is clear",
         {{0, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {0, N, 112.5f, 0, 10, 10}},
         {{0, 2}, {1}}},
        {"the same image in another blend is another run",
         {{0, N, 0, 0, 10, 10}, {0, A, 100, 0, 10, 10}, {0, N, 0, 50, 10, 10}, {0, A, 100, 50, 10, 10}},
         {{0, 2}, {1, 3}}},
        {"flat colours batch like an image",
         {{-1, N, 0, 0, 10, 10}, {1, N, 100, 0, 10, 10}, {-1, N, 0, 50, 10, 10}},
         {{0, 2}, {1}}},
        {"the nearest run of the image is the one joined",
         {{0, N, 0, 0, 10, 10},
          {1, N, 0, 20, 10, 10},
          {0, N, 0, 25, 10, 10},
          {2, N, 100, 0, 10, 10},
          {0, N, 200, 0, 10, 10}},
         {{0}, {1}, {2, 4}, {3}}},
        {"a run is as wide as all it took in",
         {{3, N, 0, 100, 10, 10},
          {0, N, 0, 0, 10, 10},
          {1, N, 100, 0, 10, 10},
          {0, N, 200, 0, 10, 10},
          {3, N, 205, 5, 10, 10}},
         {{0}, {1, 3}, {2}, {4}}},
    };
    PaintBatch b;
    for (const Case& c : cases) {
        for (bool boundsFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (boundsFirst ? ", bounds handed in" : ""));
            // One batch serves all the cases, so anything clear() left behind would show up in the
            // next case's runs.
            b.clear();
            for (std::size_t i = 0; i < c.shapes.size(); ++i) {
                const Shape& s = c.shapes[i];
                uprightQuad(b, s.image < 0 ? nullptr : &gImages[s.image], s.blend, s.x, s.y, s.w, s.h,
                            static_cast<float>(i), boundsFirst);
            }
            EXPECT_EQ(runsOf(b), c.runs);
        }
    }
}

TEST(PaintBatch, ASearchGoesBackNoFurtherThanItsLimit) {
    // The two counts sit on either side of the limit: with kLookBack - 1 runs between, the first
    // run is the last one the search still looks at, and with kLookBack it is one too far.
    for (std::size_t between : {PaintBatch::kLookBack - 1, PaintBatch::kLookBack}) {
        SCOPED_TRACE(std::to_string(between) + " runs between");
        PaintBatch b;
        uprightQuad(b, &gImages[0], PaintBlend::Normal, 0, 0, 10, 10, 0);
        // Each quad here has its own image and so opens its own run. They lie at y = 100 to 110,
        // well clear of the last quad at 50 to 60, so only the search limit can stop that one from
        // joining.
        for (std::size_t i = 0; i < between; ++i)
            uprightQuad(b, &gImages[1 + i], PaintBlend::Normal, 20.f * static_cast<float>(i + 1), 100, 10, 10,
                        0);
        uprightQuad(b, &gImages[0], PaintBlend::Normal, 0, 50, 10, 10, 0);
        const bool joined = between < PaintBatch::kLookBack;
        EXPECT_EQ(b.runs().size(), between + (joined ? 1 : 2));
        // Eight vertices are two quads in the first run; four mean the last quad opened a run of
        // its own.
        EXPECT_EQ(b.runs().front().vertices.size(), joined ? 8u : 4u);
    }
}

TEST(PaintBatch, QuadsAreTwoTrianglesAndStripsOneAPointAfterTheSecond) {
    PaintBatch b;
    uprightQuad(b, &gImages[0], PaintBlend::Normal, 0, 0, 10, 10, 0);
    uprightQuad(b, &gImages[0], PaintBlend::Normal, 20, 0, 10, 10, 1);
    ASSERT_EQ(b.runs().size(), 1u);
    // Indices count from the start of the run's own vertices, so the second quad's are the first's
    // plus 4.
    EXPECT_EQ(b.runs()[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    b.clear();
    EXPECT_TRUE(b.empty());
    std::vector<PaintVertex> ribbon;
    for (int i = 0; i < 5; ++i)
        ribbon.push_back({{static_cast<float>(i), static_cast<float>(i % 2)}, 0, 0, {}});
    // A strip of n points gives n - 2 triangles, so two points must not even open an empty run.
    b.strip(&gImages[0], PaintBlend::Normal, std::span(ribbon).first(2)); // no triangle at all
    EXPECT_TRUE(b.empty());
    b.strip(&gImages[0], PaintBlend::Normal, ribbon);
    ASSERT_EQ(b.runs().size(), 1u);
    // Five points give three triangles, each starting one point later. The order is not swapped on
    // every second triangle, so the winding alternates and a painter must not cull by it.
    EXPECT_EQ(b.runs()[0].indices, (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
    EXPECT_EQ(b.runs()[0].vertices.size(), 5u);
}

TEST(PaintBatch, AShapeWithACornerThatIsNotFiniteIsLeftOut) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (float bad : {kNaN, kInf, -kInf}) {
        // The one batch takes four bad quads and a bad strip, and must still be empty at the end.
        PaintBatch b;
        for (int corner = 0; corner < 4; ++corner) {
            PaintVertex c[4] = {
                {{0, 0}, 0, 0, {}}, {{10, 0}, 0, 0, {}}, {{10, 10}, 0, 0, {}}, {{0, 10}, 0, 0, {}}};
            // One bad corner is enough, whichever it is. Comparisons with NaN are false, so a
            // plain minimum and maximum over the corners could pass over it without a trace.
            c[corner].at.y = bad;
            b.quad(&gImages[0], PaintBlend::Normal, c);
            PaintBatch::Box box;
            EXPECT_FALSE(PaintBatch::bounds(c, box)) << bad << " at corner " << corner;
        }
        std::vector<PaintVertex> ribbon = {{{0, 0}, 0, 0, {}}, {{1, 0}, 0, 0, {}}, {{bad, 1}, 0, 0, {}}};
        b.strip(&gImages[0], PaintBlend::Normal, ribbon);
        EXPECT_TRUE(b.empty()) << bad;
    }
}

// Turned, overlapping, half-transparent shapes of a few images in both
// blends: the runs, painted, give the very bytes of drawing each shape as
// it came.
TEST(PaintBatch, PaintedRunsGiveTheArrivalOrderPictureByteForByte) {
    constexpr int kW = 160, kH = 120;
    RasterPainter painter;
    // Three images of 4 x 4 in different colours, partly transparent.
    std::vector<std::unique_ptr<PaintImage>> images;
    std::vector<RasterImage> raster;
    for (int k = 0; k < 3; ++k) {
        std::vector<std::uint8_t> rgba(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            // For the third image this passes 255 from i = 10 on: 160 + 100 = 260 is stored as 4.
            // Any colours will do, as long as both sides get the same bytes.
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(80 * k + 10 * i);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(200 - 60 * k);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(16 * i);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 60 + 12 * i);
        }
        // The painter and the reference canvas get the same pixels, 16 bytes to a row of four.
        images.push_back(painter.makeImage(rgba.data(), 4, 4, 16));
        raster.emplace_back(rgba.data(), 4, 4, 16);
    }
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library; the distributions may give other shapes with another one.
    std::mt19937 random(7);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PaintBatch batch;
        RasterCanvas expected;
        expected.resize(kW, kH);
        // The painter has to start from this same opaque black, or pixels no shape covers would
        // differ.
        expected.clear({0, 0, 0, 255});
        for (int n = 0; n < 60; ++n) {
            const int k = static_cast<int>(random() % 4); // 3: a flat colour
            const PaintBlend blend = random() % 3 == 0 ? PaintBlend::Add : PaintBlend::Normal;
            const Vec2 centre{uniform(-10, kW + 10), uniform(-10, kH + 10)};
            const float half = uniform(1, 14), turn = uniform(0, 2 * std::numbers::pi_v<float>);
            // ay is ax turned a quarter, so the corners form a turned square with sides of 2 *
            // half, 2 to 28 pixels long.
            const Vec2 ax{std::cos(turn) * half, std::sin(turn) * half}, ay{-ax.y, ax.x};
            const PaintColor tint{255, static_cast<std::uint8_t>(random() % 256), 255,
                                  static_cast<std::uint8_t>(128 + random() % 128)};
            const PaintVertex c[4] = {{centre - ax - ay, 0, 1, tint},
                                      {centre + ax - ay, 1, 1, tint},
                                      {centre + ax + ay, 1, 0, tint},
                                      {centre - ax + ay, 0, 0, tint}};
            batch.quad(k < 3 ? images[static_cast<std::size_t>(k)].get() : nullptr, blend, c);
            const RasterImage* image = k < 3 ? &raster[static_cast<std::size_t>(k)] : nullptr;
            // Split along the same diagonal as the batch does it, c[0] to c[2], so that blending
            // along the seam comes out the same.
            expected.triangle(image, blend, c[0], c[1], c[2]);
            expected.triangle(image, blend, c[0], c[2], c[3]);
        }
        // Without shared runs nothing would have been reordered, and the comparison below would
        // prove little.
        EXPECT_LT(batch.runs().size(), 60u); // some shapes did share a run
        // The painter is used again in each round, so a picture left over from the round before
        // would fail the comparison too.
        painter.paint(kW, kH, batch);
        ASSERT_EQ(painter.canvas().width(), kW);
        EXPECT_EQ(std::memcmp(painter.canvas().pixels(), expected.pixels(), expected.pitch() * kH), 0);
    }
}

} // namespace
} // namespace eng::test

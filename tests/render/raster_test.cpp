// Our rasteriser on its own, without a scene: the fill rule on shared edges
// (a half-transparent quad or mesh shows neither seams nor gaps), any
// coordinates at all (far off, huge, non-finite, degenerate), exact texel
// mapping with flips and quarter turns, bilinear filtering without dark
// fringes, and the blend arithmetic; a frame shared out to threads in
// bands comes out the same bytes as drawn on one.
#include "engine/render/backends/PaintBatch.h"
#include "engine/render/backends/RasterCanvas.h"
#include "engine/render/backends/RasterImage.h"
#include "engine/render/backends/RasterPainter.h"
#include "engine/render/backends/RasterShade.h"
#include "engine/render/backends/RasterWorkers.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {
namespace {

constexpr PaintColor kBlack{0, 0, 0, 255};

// A vertex, white unless told otherwise.
PaintVertex vertex(Vec2 at, float u = 0, float v = 0, PaintColor color = {}) {
    return {at, u, v, color};
}

// Counts of pixels by red value after drawing over black.
struct Census {
    int covered = 0; // any red at all
    int once = 0;    // exactly the red of one blend
};

Census census(const RasterCanvas& c, std::uint8_t single) {
    Census n;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const std::uint8_t r = c.pixel(x, y).r;
            n.covered += r != 0;
            n.once += r == single;
        }
    return n;
}

// A quad from its centre, half sizes and turn (degrees), as two triangles.
void drawQuad(RasterCanvas& c, Vec2 centre, Vec2 half, float degrees, PaintColor color) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    const Vec2 ax{std::cos(rad) * half.x, std::sin(rad) * half.x};
    const Vec2 ay{-std::sin(rad) * half.y, std::cos(rad) * half.y};
    const PaintVertex p[4] = {{centre - ax - ay, 0, 0, color},
                              {centre + ax - ay, 1, 0, color},
                              {centre + ax + ay, 1, 1, color},
                              {centre - ax + ay, 0, 1, color}};
    c.triangle(nullptr, PaintBlend::Normal, p[0], p[1], p[2]);
    c.triangle(nullptr, PaintBlend::Normal, p[0], p[2], p[3]);
}

TEST(RasterCanvas, TrianglesSharingAnEdgeDrawEachPixelOnce) {
    // Half-transparent red over black: one blend is 128; a pixel drawn by
    // both triangles would be 192.
    const PaintColor half{255, 0, 0, 128};
    struct Case {
        const char* name;
        Vec2 centre, halfSize;
        float degrees;
        int exact = -1; // pixels covered, when the outline decides them all
    };
    const Case cases[] = {
        {"upright on pixel corners", {32, 32}, {16, 16}, 0.f, 32 * 32},
        // Exactly one of two opposite edges owns the centres on it.
        {"upright, edges through pixel centres", {32.5f, 32.5f}, {16, 16}, 0.f, 32 * 32},
        {"a quarter turn", {32, 32}, {20, 8}, 90.f, 40 * 16},
        {"turned 30 degrees off the grid", {31.3f, 32.7f}, {20, 12}, 30.f},
        {"turned 45 degrees, corners on centres", {32.5f, 32.5f}, {15, 15}, 45.f},
        {"a long sliver", {32.2f, 31.9f}, {30, 1.3f}, 7.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RasterCanvas c;
        c.resize(64, 64);
        c.clear(kBlack);
        drawQuad(c, k.centre, k.halfSize, k.degrees, half);
        const Census n = census(c, 128);
        EXPECT_EQ(n.covered, n.once) << "pixels blended twice on the diagonal";
        // Every centre inside is drawn: the count is the area, give or take
        // the pixels the outline cuts.
        const double area = 4.0 * k.halfSize.x * k.halfSize.y;
        const double outline = 4.0 * (k.halfSize.x + k.halfSize.y);
        if (k.exact >= 0) {
            EXPECT_EQ(n.covered, k.exact);
        } else {
            EXPECT_NEAR(n.covered, area, outline);
        }
    }
}

TEST(RasterCanvas, AMeshOfQuadsHasNoSeamsAndNoGaps) {
    // Nine by seven quads sharing corners (six triangles meet at most of
    // them), turned 17 degrees: inside the mesh every pixel is one blend.
    RasterCanvas c;
    c.resize(96, 96);
    c.clear(kBlack);
    const PaintColor half{255, 0, 0, 128};
    const float rad = 17.f * std::numbers::pi_v<float> / 180.f;
    auto corner = [&](int i, int j) {
        const float x = static_cast<float>(i) * 7.3f - 33.f, y = static_cast<float>(j) * 8.9f - 31.f;
        return PaintVertex{
            {48.f + x * std::cos(rad) - y * std::sin(rad), 48.f + x * std::sin(rad) + y * std::cos(rad)},
            0,
            0,
            half};
    };
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 9; ++i) {
            const PaintVertex a = corner(i, j), b = corner(i + 1, j), d = corner(i + 1, j + 1),
                              e = corner(i, j + 1);
            // Alternate diagonals, as a strip of quads would not.
            if ((i + j) % 2) {
                c.triangle(nullptr, PaintBlend::Normal, a, b, d);
                c.triangle(nullptr, PaintBlend::Normal, a, d, e);
            } else {
                c.triangle(nullptr, PaintBlend::Normal, a, b, e);
                c.triangle(nullptr, PaintBlend::Normal, b, d, e);
            }
        }
    const Census n = census(c, 128);
    EXPECT_EQ(n.covered, n.once);
    const double area = (9 * 7.3) * (7 * 8.9);
    EXPECT_NEAR(n.covered, area, 2.0 * (9 * 7.3 + 7 * 8.9));
    // No holes: the pixels around the middle are all covered.
    for (int y = 38; y < 58; ++y)
        for (int x = 38; x < 58; ++x) ASSERT_EQ(c.pixel(x, y).r, 128) << x << ", " << y;
}

TEST(RasterCanvas, AnyCoordinatesDrawOnlyWhatCoversTheCanvas) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kMax = std::numeric_limits<float>::max();
    enum class Want { Nothing, Everything };
    struct Case {
        const char* name;
        Vec2 a, b, c;
        Want want;
    };
    const Case cases[] = {
        {"far off to the right", {1e9f, 0}, {2e9f, 0}, {1e9f, 1e9f}, Want::Nothing},
        {"far off above, tall", {-1e30f, -1e30f}, {1e30f, -1e30f}, {0, -1e29f}, Want::Nothing},
        {"huge, around the canvas", {-1e9f, -1e9f}, {3e9f, -1e9f}, {-1e9f, 3e9f}, Want::Everything},
        {"as large as floats go", {-kMax, -kMax}, {kMax, -kMax}, {0, kMax}, Want::Everything},
        {"a corner at infinity", {0, 0}, {kInf, 0}, {0, 30}, Want::Nothing},
        {"a corner that is not a number", {0, 0}, {kNaN, 0}, {0, 30}, Want::Nothing},
        {"three corners in a line", {0, 0}, {16, 16}, {32, 32}, Want::Nothing},
        {"three corners in one point", {8, 8}, {8, 8}, {8, 8}, Want::Nothing},
        {"a speck between pixel centres", {3.6f, 3.6f}, {3.9f, 3.6f}, {3.6f, 3.9f}, Want::Nothing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (auto [w, h] : {std::pair{1, 1}, {32, 32}, {1, 300}}) {
            RasterCanvas c;
            c.resize(w, h);
            c.clear(kBlack);
            const PaintColor red{255, 0, 0, 255};
            c.triangle(nullptr, PaintBlend::Normal, {k.a, 0, 0, red}, {k.b, 0, 0, red}, {k.c, 0, 0, red});
            const int covered = census(c, 255).covered;
            EXPECT_EQ(covered, k.want == Want::Everything ? w * h : 0) << w << " x " << h;
        }
    }
}

// A straight-alpha RGBA image from packed 0xRRGGBBAA values.
RasterImage imageOf(int w, int h, const std::vector<std::uint32_t>& px) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : px)
        for (int shift : {24, 16, 8, 0}) rgba.push_back(static_cast<std::uint8_t>(p >> shift));
    return RasterImage(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
}

TEST(RasterCanvas, ImagesMapTexelForTexelWithFlipsAndQuarterTurns) {
    // 3 x 2 opaque texels, each its own red value.
    const RasterImage image =
        imageOf(3, 2, {0x0a0000ff, 0x140000ff, 0x1e0000ff, 0x280000ff, 0x320000ff, 0x3c0000ff});
    auto texel = [](int tx, int ty) { return static_cast<std::uint8_t>(10 * (ty * 3 + tx + 1)); };
    struct Case {
        const char* name;
        float uv[4][2]; // at the corners top left, top right, bottom right, bottom left
        int w, h;       // the drawn size in pixels
        // The texel shown at pixel (x, y) of the drawn rectangle.
        int (*tx)(int x, int y);
        int (*ty)(int x, int y);
    };
    const Case cases[] = {
        {"as it is",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         3,
         2,
         [](int x, int) { return x; },
         [](int, int y) { return y; }},
        {"flipped on x",
         {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
         3,
         2,
         [](int x, int) { return 2 - x; },
         [](int, int y) { return y; }},
        {"flipped on y",
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         3,
         2,
         [](int x, int) { return x; },
         [](int, int y) { return 1 - y; }},
        {"a quarter turn clockwise",
         {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
         2,
         3,
         [](int, int y) { return y; },
         [](int x, int) { return 1 - x; }},
        {"a half turn",
         {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
         3,
         2,
         [](int x, int) { return 2 - x; },
         [](int, int y) { return 1 - y; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RasterCanvas c;
        c.resize(8, 8);
        c.clear(kBlack);
        const float x0 = 2, y0 = 3, x1 = x0 + static_cast<float>(k.w), y1 = y0 + static_cast<float>(k.h);
        const PaintVertex p[4] = {
            vertex({x0, y0}, k.uv[0][0], k.uv[0][1]), vertex({x1, y0}, k.uv[1][0], k.uv[1][1]),
            vertex({x1, y1}, k.uv[2][0], k.uv[2][1]), vertex({x0, y1}, k.uv[3][0], k.uv[3][1])};
        c.triangle(&image, PaintBlend::Normal, p[0], p[1], p[2]);
        c.triangle(&image, PaintBlend::Normal, p[0], p[2], p[3]);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x)
                EXPECT_EQ(c.pixel(2 + x, 3 + y).r, texel(k.tx(x, y), k.ty(x, y))) << x << ", " << y;
        EXPECT_EQ(c.pixel(1, 3), kBlack);
        EXPECT_EQ(c.pixel(2 + k.w, 3), kBlack);
        EXPECT_EQ(c.pixel(2, 3 + k.h), kBlack);
    }
}

TEST(RasterCanvas, AHugeImageQuadStillSamplesTheRightTexel) {
    // Three texels red, green, blue stretched over twenty million pixels
    // either side of the canvas: the canvas sits in the green middle.
    const RasterImage image = imageOf(3, 1, {0xff0000ff, 0x00ff00ff, 0x0000ffff});
    RasterCanvas c;
    c.resize(40, 30);
    c.clear(kBlack);
    const float l = -2e7f, r = 2e7f + 40.f, t = -1e12f, b = 1e12f;
    const PaintVertex p[4] = {vertex({l, t}, 0, 0), vertex({r, t}, 1, 0), vertex({r, b}, 1, 1),
                              vertex({l, b}, 0, 1)};
    c.triangle(&image, PaintBlend::Normal, p[0], p[1], p[2]);
    c.triangle(&image, PaintBlend::Normal, p[0], p[2], p[3]);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(c.pixel(x, y), (PaintColor{0, 255, 0, 255})) << x << ", " << y;
}

TEST(RasterCanvas, FilteringNextToTransparentTexelsDoesNotDarkenTheEdge) {
    // Opaque white beside transparent black, stretched over red: between
    // them white fades into red. Filtering straight colours would mix in
    // the transparent texel's black and draw a grey seam.
    const RasterImage image = imageOf(2, 1, {0xffffffff, 0x00000000});
    RasterCanvas c;
    c.resize(64, 4);
    c.clear({255, 0, 0, 255});
    const PaintVertex p[4] = {vertex({0, 0}, 0, 0), vertex({64, 0}, 1, 0), vertex({64, 4}, 1, 1),
                              vertex({0, 4}, 0, 1)};
    c.triangle(&image, PaintBlend::Normal, p[0], p[1], p[2]);
    c.triangle(&image, PaintBlend::Normal, p[0], p[2], p[3]);
    int blended = 0;
    for (int x = 0; x < 64; ++x) {
        const PaintColor px = c.pixel(x, 2);
        EXPECT_EQ(px.r, 255) << x;
        EXPECT_EQ(px.g, px.b) << x;
        blended += px.g > 10 && px.g < 245;
    }
    EXPECT_GT(blended, 20); // filtered, not a hard step
    EXPECT_EQ(c.pixel(0, 2), (PaintColor{255, 255, 255, 255}));
    EXPECT_EQ(c.pixel(63, 2), (PaintColor{255, 0, 0, 255}));
}

TEST(RasterCanvas, BlendsMultiplyTheTexelByTheColourThenCoverOrAdd) {
    struct Case {
        const char* name;
        std::uint32_t texel; // 0xRRGGBBAA, straight alpha
        PaintColor color;
        PaintBlend blend;
        PaintColor want; // over (100, 50, 200, 255)
    };
    const Case cases[] = {
        {"opaque white", 0xffffffff, {255, 255, 255, 255}, PaintBlend::Normal, {255, 255, 255, 255}},
        {"half-opaque red colour", 0xffffffff, {255, 0, 0, 128}, PaintBlend::Normal, {178, 25, 100, 255}},
        {"half-transparent texel, green colour",
         0xffffff80,
         {0, 255, 0, 255},
         PaintBlend::Normal,
         {50, 153, 100, 255}},
        {"a transparent texel leaves the canvas",
         0x12345600,
         {255, 255, 255, 255},
         PaintBlend::Normal,
         {100, 50, 200, 255}},
        {"zero opacity leaves the canvas",
         0xffffffff,
         {255, 255, 255, 0},
         PaintBlend::Normal,
         {100, 50, 200, 255}},
        {"added, saturating", 0xffffffff, {255, 128, 0, 255}, PaintBlend::Add, {255, 178, 200, 255}},
        {"added at half opacity", 0xffffffff, {100, 100, 100, 128}, PaintBlend::Add, {150, 100, 250, 255}},
    };
    const RasterImage white = imageOf(1, 1, {0xffffffff});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const RasterImage image = imageOf(1, 1, {k.texel});
        for (const RasterImage* img : {&image, k.texel == 0xffffffff ? nullptr : &image}) {
            RasterCanvas c;
            c.resize(4, 4);
            c.clear({100, 50, 200, 255});
            const PaintVertex p[3] = {
                {{0, 0}, 0, 0, k.color}, {{9, 0}, 1, 0, k.color}, {{0, 9}, 0, 1, k.color}};
            c.triangle(img, k.blend, p[0], p[1], p[2]);
            EXPECT_EQ(c.pixel(1, 1), k.want) << (img ? "with the image" : "a flat colour");
        }
    }
    // The canvas's own alpha: covered as SDL does, a + d(1 - a).
    RasterCanvas c;
    c.resize(2, 2);
    c.clear({0, 0, 0, 0});
    const PaintColor quarter{255, 255, 255, 64};
    c.triangle(&white, PaintBlend::Normal, {{0, 0}, 0, 0, quarter}, {{5, 0}, 1, 0, quarter},
               {{0, 5}, 0, 1, quarter});
    EXPECT_EQ(c.pixel(0, 0), (PaintColor{64, 64, 64, 64}));
}

// Every colour byte at every alpha is premultiplied to c * a / 255 rounded
// and alpha kept, however the texels fall into the groups of four that are
// worked at once (a row of 256, rows of 7 with padding, opaque runs broken
// by one clear texel).
TEST(RasterImage, EveryTexelIsPremultipliedRounded) {
    struct Layout {
        int w, h;
        std::size_t pitch;
    };
    for (const Layout& l : {Layout{256, 256, 1024}, Layout{7, 256, 40}, Layout{5, 256, 20}}) {
        std::vector<std::uint8_t> rgba(l.pitch * static_cast<std::size_t>(l.h), 0xEE);
        auto colour = [](int x, int y) { return static_cast<unsigned>((x * 37 + y * 11) % 256); };
        // Row y has alpha y, except that every sixth row is opaque with one
        // texel of alpha y in it.
        auto alpha = [](int x, int y) { return static_cast<unsigned>(y % 6 == 0 && x != y % 5 ? 255 : y); };
        for (int y = 0; y < l.h; ++y)
            for (int x = 0; x < l.w; ++x) {
                std::uint8_t* p =
                    &rgba[static_cast<std::size_t>(y) * l.pitch + static_cast<std::size_t>(x) * 4];
                const unsigned c = colour(x, y);
                p[0] = static_cast<std::uint8_t>(c);
                p[1] = static_cast<std::uint8_t>(255 - c);
                p[2] = static_cast<std::uint8_t>(c ^ 0x55);
                p[3] = static_cast<std::uint8_t>(alpha(x, y));
            }
        const RasterImage image(rgba.data(), l.w, l.h, l.pitch);
        ASSERT_FALSE(image.empty());
        for (int y = 0; y < l.h; ++y)
            for (int x = 0; x < l.w; ++x) {
                const std::uint8_t* in =
                    &rgba[static_cast<std::size_t>(y) * l.pitch + static_cast<std::size_t>(x) * 4];
                const std::uint8_t* t = image.texel(x, y);
                const unsigned a = in[3];
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(t[k], (2 * in[k] * a + 255) / 510) << l.w << " wide, texel " << x << ", " << y;
                ASSERT_EQ(t[3], a);
            }
    }
}

TEST(RasterCanvas, VertexColoursBlendAcrossTheTriangle) {
    RasterCanvas c;
    c.resize(101, 3);
    c.clear({0, 0, 0, 255});
    const PaintColor from{255, 0, 0, 255}, to{0, 0, 255, 255};
    const PaintVertex p[4] = {
        {{0, 0}, 0, 0, from}, {{101, 0}, 1, 0, to}, {{101, 3}, 1, 1, to}, {{0, 3}, 0, 1, from}};
    c.triangle(nullptr, PaintBlend::Normal, p[0], p[1], p[2]);
    c.triangle(nullptr, PaintBlend::Normal, p[0], p[2], p[3]);
    for (int x = 0; x < 101; x += 10) {
        const PaintColor px = c.pixel(x, 1);
        const double t = (x + 0.5) / 101.0;
        EXPECT_NEAR(px.r, 255 * (1 - t), 1.0) << x;
        EXPECT_NEAR(px.b, 255 * t, 1.0) << x;
    }
}

TEST(RasterCanvas, AnEmptyCanvasOrImageDrawsNothing) {
    RasterCanvas c;
    c.resize(0, 5);
    EXPECT_EQ(c.width(), 0);
    c.clear(kBlack);
    c.triangle(nullptr, PaintBlend::Normal, vertex({0, 0}), vertex({9, 0}), vertex({0, 9}));
    EXPECT_EQ(c.pixel(0, 0), (PaintColor{0, 0, 0, 0}));

    const RasterImage none(nullptr, 4, 4, 16);
    const std::uint8_t one[4] = {1, 2, 3, 4};
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(RasterImage(one, 1, 1, 3).empty()) << "a pitch shorter than a row";
    EXPECT_TRUE(RasterImage(one, -1, 1, 4).empty());
    c.resize(4, 4);
    c.clear(kBlack);
    c.triangle(&none, PaintBlend::Normal, vertex({0, 0}), vertex({9, 0}), vertex({0, 9}));
    EXPECT_EQ(c.pixel(1, 1), kBlack);
    EXPECT_EQ(c.pixel(-1, 0), (PaintColor{0, 0, 0, 0}));
    EXPECT_EQ(c.pixel(4, 0), (PaintColor{0, 0, 0, 0}));
}

// The pixel RasterCanvas draws with on this machine against the portable
// one every other machine draws with: the same bytes for any sample
// position (inside, on and a hair off texel centres, past every edge, not
// finite), image size, colour (white or not), canvas pixel and blend.
TEST(RasterShade, EveryMachineShadesThePixelToTheSameBytes) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "only the portable pixel on this machine";
#else
    std::mt19937 random(11);
    auto byte = [&random] { return static_cast<std::uint8_t>(random() % 256); };
    std::vector<RasterImage> images;
    for (auto [w, h] : {std::pair{1, 1}, {1, 5}, {6, 1}, {7, 3}, {4, 4}}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        for (std::uint8_t& b : rgba) b = byte();
        images.emplace_back(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf, -0.0, 1e300, -1e-300};
    // A coordinate: a texel centre, a 256th step off one (the rounding
    // edges), a hair either side of those, or anything at all.
    auto coordinate = [&](int size) {
        const double centre = static_cast<double>(static_cast<int>(random() % 12) - 3);
        switch (random() % 5) {
        case 0:
            return centre;
        case 1:
            return centre + (static_cast<double>(random() % 512) + 1.0) / 512.0;
        case 2:
            return centre + (static_cast<double>(random() % 512) + 1.0) / 512.0 + 1e-9;
        case 3:
            return std::uniform_real_distribution<double>(-2.0, size + 2.0)(random);
        default:
            return odd[random() % std::size(odd)];
        }
    };
    for (int n = 0; n < 200000; ++n) {
        const RasterImage* image = random() % 8 ? &images[random() % images.size()] : nullptr;
        const int size = image ? std::max(image->width(), image->height()) : 1;
        const double fu = coordinate(size), fv = coordinate(size);
        // White and opaque a quarter of the time, as most nodes are.
        const raster::Tint tint(random() % 4 ? PaintColor{byte(), byte(), byte(), byte()} : PaintColor{});
        const PaintBlend blend = random() % 2 ? PaintBlend::Add : PaintBlend::Normal;
        std::uint8_t portable[4] = {byte(), byte(), byte(), byte()};
        std::uint8_t fast[4];
        std::memcpy(fast, portable, 4);
        raster::shadePortable(portable, image, fu, fv, tint, blend);
        raster::shadeSse2(fast, image, fu, fv, tint, blend);
        ASSERT_EQ(std::memcmp(portable, fast, 4), 0)
            << "at " << fu << ", " << fv << (image ? "" : " without an image") << " in "
            << (blend == PaintBlend::Add ? "Add" : "Normal");
    }
#endif
}

// A row of art drawn 1:1 across, shaded once for the row, against the same
// pixels shaded one by one: every start (on a texel, between two, before
// the first column and past the last), every height (inside, between rows,
// above and below the image), opaque and half-clear texels, tints and
// blends. A start off the 256ths is refused and draws nothing.
TEST(RasterShade, ARowDrawnOneTexelAPixelIsTheSameBytesAsPixelByPixel) {
    std::mt19937 random(5);
    auto byte = [&random] { return static_cast<std::uint8_t>(random() % 256); };
    struct Art {
        int w, h;
        int clearEvery; // a texel in this many is not opaque; 0: none is
    };
    std::vector<RasterImage> images;
    for (const Art& a : {Art{9, 4, 0}, Art{13, 3, 5}, Art{6, 2, 1}, Art{1, 1, 0}}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(a.w * a.h * 4));
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = i % 4 == 3 && !(a.clearEvery && random() % a.clearEvery == 0) ? 255 : byte();
        images.emplace_back(rgba.data(), a.w, a.h, static_cast<std::size_t>(a.w) * 4);
    }
    const double starts[] = {0, 3, -4, -0.5, 2.25, 5.5, 8, 12.75, 20};
    const double heights[] = {0, 1, 1.5, 2.75, -1, 3, 9, 0.999};
    const PaintColor tints[] = {{}, {200, 100, 50, 255}, {255, 255, 255, 128}, {10, 250, 90, 0}};
    constexpr int kMost = 24;
    for (const RasterImage& image : images)
        for (double fu : starts)
            for (double fv : heights)
                for (const PaintColor& colour : tints)
                    for (PaintBlend blend : {PaintBlend::Normal, PaintBlend::Add})
                        for (int n : {1, 2, 5, kMost}) {
                            const raster::Tint tint(colour);
                            std::uint8_t row[kMost * 4], each[kMost * 4];
                            for (std::uint8_t& b : row) b = byte();
                            std::memcpy(each, row, sizeof row);
                            ASSERT_TRUE(raster::shadeRun(row, n, image, fu, fv, tint, blend));
                            double at = fu;
                            for (int i = 0; i < n; ++i, at += 1.0)
                                raster::shade(each + i * 4, &image, at, fv, tint, blend);
                            ASSERT_EQ(std::memcmp(row, each, sizeof row), 0)
                                << image.width() << " x " << image.height() << " from " << fu << ", " << fv
                                << ", " << n << " pixels in "
                                << (blend == PaintBlend::Add ? "Add" : "Normal");
                        }
    std::uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint8_t before[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(
        raster::shadeRun(row, 2, images[0], 2.0 + 1.0 / 512, 1, raster::Tint({}), PaintBlend::Normal));
    EXPECT_FALSE(raster::shadeRun(row, 2, images[0], 0.1, 1, raster::Tint({}), PaintBlend::Normal));
    EXPECT_EQ(std::memcmp(row, before, sizeof row), 0);
}

// A frame of random shapes: textured and flat, turned and scaled, tinted,
// both blends, some far off or across the canvas's edges, and ribbons.
struct RandomFrame {
    std::vector<std::unique_ptr<PaintImage>> images;
    PaintBatch batch;

    RandomFrame(RasterPainter& painter, int w, int h, unsigned seed) {
        std::mt19937 random(seed);
        auto byte = [&random] { return static_cast<std::uint8_t>(random() % 256); };
        auto real = [&random](double lo, double hi) {
            return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(random));
        };
        for (auto [iw, ih] : {std::pair{1, 1}, {5, 3}, {16, 16}, {64, 40}}) {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(iw * ih * 4));
            for (std::uint8_t& b : rgba) b = byte();
            images.push_back(painter.makeImage(rgba.data(), iw, ih, static_cast<std::size_t>(iw) * 4));
        }
        for (int n = 0; n < 400; ++n) {
            PaintImage* image = random() % 5 ? images[random() % images.size()].get() : nullptr;
            const PaintBlend blend = random() % 4 ? PaintBlend::Normal : PaintBlend::Add;
            const PaintColor color = random() % 3 ? PaintColor{} : PaintColor{byte(), byte(), byte(), byte()};
            const Vec2 centre{real(-0.2 * w, 1.2 * w), real(-0.2 * h, 1.2 * h)};
            // Mostly sprite-sized, now and then one across most of the frame.
            const double unit = 0.05 * std::max(w, h);
            const float size = random() % 40 ? real(0.5, 2.0 * unit) : real(2.0 * unit, 8.0 * unit);
            const float rad = random() % 2 ? 0.f : real(0, 2 * std::numbers::pi);
            const Vec2 ax{std::cos(rad) * size, std::sin(rad) * size};
            const Vec2 ay{-std::sin(rad) * size * 0.7f, std::cos(rad) * size * 0.7f};
            if (random() % 10) {
                const PaintVertex c[4] = {{centre - ax - ay, 0, 1, color},
                                          {centre + ax - ay, 1, 1, color},
                                          {centre + ax + ay, 1, 0, color},
                                          {centre - ax + ay, 0, 0, color}};
                batch.quad(image, blend, c);
            } else {
                std::vector<PaintVertex> strip;
                for (int i = 0; i < 8; ++i) {
                    const Vec2 at = centre + ax * (static_cast<float>(i) / 4.f);
                    const float v = static_cast<float>(i) / 7.f;
                    const PaintColor shade{byte(), byte(), byte(), byte()};
                    strip.push_back({at + ay, 0, v, shade});
                    strip.push_back({at - ay, 1, v, shade});
                }
                batch.strip(image, blend, strip);
            }
        }
    }
};

// Restores the default thread count however a test ends.
struct ThreadCount {
    ~ThreadCount() { RasterWorkers::setThreads(0); }
};

TEST(RasterPainter, AFrameDrawnOnAnyNumberOfThreadsIsTheSameBytes) {
    ThreadCount restore;
    // Heights that cut into whole bands, a last short band, and fewer rows
    // than a band.
    for (auto [w, h] : {std::pair{1280, 720}, {301, 517}, {640, 7}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        RasterPainter painter;
        const RandomFrame frame(painter, w, h, static_cast<unsigned>(w + h));
        RasterWorkers::setThreads(1);
        painter.paint(w, h, frame.batch);
        const RasterCanvas& c = painter.canvas();
        const std::vector<std::uint8_t> one(c.pixels(), c.pixels() + c.pitch() * static_cast<std::size_t>(h));
        // Enough drawn that a band left out or drawn twice would show.
        int drawn = 0;
        for (std::size_t i = 0; i < one.size(); i += 4)
            drawn += one[i] != 0 || one[i + 1] != 0 || one[i + 2] != 0;
        ASSERT_GT(drawn, w * h / 2);
        // 3 twice: a frame drawn over the last must not keep any of it.
        for (int threads : {2, 3, 3, 8}) {
            RasterWorkers::setThreads(threads);
            painter.paint(w, h, frame.batch);
            ASSERT_EQ(std::memcmp(c.pixels(), one.data(), one.size()), 0) << threads << " threads";
        }
    }
}

TEST(RasterWorkers, EveryPieceIsDoneOnceWhoeverAsks) {
    // Pieces against threads, and two callers at once: the one that finds
    // the workers busy does its pieces itself.
    for (auto [threads, count] : {std::pair{1, 5}, {4, 1}, {4, 3}, {8, 100}, {64, 7}}) {
        std::vector<std::atomic<int>> done(static_cast<std::size_t>(count) * 2);
        auto work = [&](std::size_t offset) {
            return [&, offset](int i) { done[offset + static_cast<std::size_t>(i)].fetch_add(1); };
        };
        std::thread other(
            [&] { RasterWorkers::shared().run(threads, count, work(static_cast<std::size_t>(count))); });
        RasterWorkers::shared().run(threads, count, work(0));
        other.join();
        for (std::size_t i = 0; i < done.size(); ++i)
            EXPECT_EQ(done[i].load(), 1)
                << threads << " threads, piece " << i % static_cast<std::size_t>(count);
    }
}

// A process held to fewer cores than the machine has (taskset, a
// container) draws on as many threads as it may run on, not more; a count
// set by hand still wins.
TEST(RasterWorkers, TheDefaultIsTheCoresTheProcessMayRunOn) {
#if !defined(__linux__)
    GTEST_SKIP() << "no affinity to hold a thread to here";
#else
    ThreadCount restore;
    RasterWorkers::setThreads(0);
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cores.push_back(c);
    EXPECT_EQ(RasterWorkers::threads(),
              std::min<int>(static_cast<int>(cores.size()), RasterWorkers::kMostDefault));
    // One core, then two where there are two (this thread only; put back after).
    for (std::size_t held : {std::size_t{1}, std::size_t{2}}) {
        if (held > cores.size()) break;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < held; ++i) CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(RasterWorkers::coresToRunOn(), static_cast<int>(held));
        EXPECT_EQ(RasterWorkers::threads(), static_cast<int>(held));
        RasterWorkers::setThreads(5);
        EXPECT_EQ(RasterWorkers::threads(), 5);
        RasterWorkers::setThreads(0);
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    }
#endif
}

} // namespace
} // namespace eng::test

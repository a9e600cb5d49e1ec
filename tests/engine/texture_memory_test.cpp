// What images cost while the game runs: art larger than it is drawn is
// averaged down at the decode, pixels a renderer copied can go and come
// back, and a scene change lets go of the textures only the old screen held.
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/ImageScale.h"
#include "engine/resources/StandInImage.h"
#include "engine/resources/TextureCache.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace eng {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::vector<std::uint8_t> image(const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> out;
    for (const Rgba& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Each output pixel is the mean of the area it covers, colour weighted by
// alpha: a half-covered edge keeps its colour (a plain mean would darken it
// towards the transparent pixels' black).
TEST(ImageScale, EachPixelIsTheAlphaWeightedMeanOfTheAreaItCovers) {
    const struct {
        const char* what;
        PixelSize from, to;
        std::vector<Rgba> in, out;
    } cases[] = {
        {"four colours to one", {2, 2}, {1, 1}, {kRed, kGreen, kBlue, kWhite}, {{128, 128, 128, 255}}},
        {"an edge half covered", {2, 1}, {1, 1}, {kRed, kClear}, {{255, 0, 0, 128}}},
        {"a quarter covered", {2, 2}, {1, 1}, {kClear, kBlue, kClear, kClear}, {{0, 0, 255, 64}}},
        {"nothing covered", {2, 2}, {1, 1}, {kClear, kClear, kClear, kClear}, {kClear}},
        {"a third of the way", {3, 1}, {2, 1}, {kRed, kGreen, kBlue}, {{170, 85, 0, 255}, {0, 85, 170, 255}}},
        {"one side only",
         {2, 2},
         {1, 2},
         {kRed, kGreen, kBlue, kWhite},
         {{128, 128, 0, 255}, {128, 128, 255, 255}}},
        {"the same size", {2, 1}, {2, 1}, {kRed, kClear}, {kRed, kClear}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(downscaleRgba(image(c.in), c.from, c.to), image(c.out));
    }
    // Sizes it cannot make give nothing.
    const std::vector<std::uint8_t> two = image({kRed, kGreen});
    EXPECT_TRUE(downscaleRgba(two, {2, 1}, {3, 1}).empty()) << "larger";
    EXPECT_TRUE(downscaleRgba(two, {2, 1}, {0, 1}).empty()) << "empty";
    EXPECT_TRUE(downscaleRgba(two, {2, 2}, {1, 1}).empty()) << "too few bytes";
}

class TextureMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { paths.setRoots({CHORES_TEST_FIXTURES}); }
    AssetPaths paths;
    TextureCache cache{paths};
};

// render_quadrants.png is 20 x 20: red, green / blue, white. Listed smaller
// than that, it keeps the pixels it is drawn with: its size times the
// output's pixels per point (2 x 1.5 for 2048 x 1152), never fewer than its
// size, never more than the file has.
TEST_F(TextureMemoryTest, ArtLargerThanItIsDrawnIsAveragedDownToTheDrawnSize) {
    const struct {
        PixelSize listed;
        float scaleX, scaleY;
        PixelSize kept;
    } cases[] = {
        {{10, 10}, 1.f, 1.f, {10, 10}},    {{10, 10}, 2.f, 1.5f, {20, 15}}, {{10, 10}, 0.5f, 0.5f, {10, 10}},
        {{8, 4}, 1.f, 1.f, {8, 4}},        {{16, 16}, 3.f, 3.f, {20, 20}},  {{40, 30}, 1.f, 1.f, {20, 20}},
        {{10, 10}, 1.333f, 1.f, {14, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.listed.width) + "x" + std::to_string(c.listed.height) + " at " +
                     std::to_string(c.scaleX) + " x " + std::to_string(c.scaleY));
        TextureCache fresh(paths);
        ImageSizes sizes;
        sizes.set("render_quadrants.png", c.listed);
        fresh.setExpectedSizes(std::move(sizes));
        fresh.setDrawScale(c.scaleX, c.scaleY);
        Texture* t = fresh.get("render_quadrants.png");
        const std::vector<std::uint8_t>& px = t->pixels();
        EXPECT_EQ(t->size(), Size(static_cast<float>(c.listed.width), static_cast<float>(c.listed.height)));
        ASSERT_EQ(t->pixelWidth(), c.kept.width);
        ASSERT_EQ(t->pixelHeight(), c.kept.height);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(c.kept.width * c.kept.height * 4));
        const auto at = [&](int x, int y) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(c.kept.width) + x) * 4;
            return Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
        };
        const int right = c.kept.width - 1, bottom = c.kept.height - 1;
        EXPECT_EQ(at(0, 0), kRed);
        EXPECT_EQ(at(right, 0), kGreen);
        EXPECT_EQ(at(0, bottom), kBlue);
        EXPECT_EQ(at(right, bottom), kWhite);
    }
}

// A picture of one colour throughout (a shade laid over the screen) keeps a
// single pixel, whatever its size, listed or not, averaged down or not; it
// keeps the size it is shown at, and comes back the same after its pixels
// went. One pixel unlike the rest and the picture keeps every pixel.
TEST_F(TextureMemoryTest, APictureOfOneColourKeepsOnePixel) {
    const struct {
        const char* file;
        PixelSize listed; // 0 x 0: not in the manifest
        Size shown;
        PixelSize kept;
    } cases[] = {
        {"render_white.png", {}, {8, 8}, {1, 1}},         {"render_white.png", {4, 4}, {4, 4}, {1, 1}},
        {"render_white.png", {16, 8}, {16, 8}, {1, 1}},   {"render_quadrants.png", {}, {20, 20}, {20, 20}},
        {"render_quadrants.png", {2, 2}, {2, 2}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " listed " + std::to_string(c.listed.width) + "x" +
                     std::to_string(c.listed.height));
        TextureCache fresh(paths);
        ImageSizes sizes;
        if (c.listed.width > 0) sizes.set(c.file, c.listed);
        fresh.setExpectedSizes(std::move(sizes));
        Texture* t = fresh.get(c.file);
        const std::vector<std::uint8_t> first = t->pixels();
        EXPECT_EQ(t->size(), c.shown);
        EXPECT_EQ(t->pixelWidth(), c.kept.width);
        EXPECT_EQ(t->pixelHeight(), c.kept.height);
        ASSERT_EQ(first.size(), static_cast<std::size_t>(c.kept.width * c.kept.height * 4));
        if (c.kept.width == 1) {
            EXPECT_EQ(first, image({kWhite}));
        }
        t->releasePixels();
        EXPECT_EQ(t->pixels(), first);
    }
}

// The scale a window gets later applies to the decodes after it.
TEST_F(TextureMemoryTest, ADrawScaleSetLaterCountsForTheNextDecode) {
    ImageSizes sizes;
    sizes.set("render_quadrants.png", {10, 10});
    cache.setExpectedSizes(std::move(sizes));
    Texture* t = cache.get("render_quadrants.png");
    EXPECT_EQ(t->pixels().size(), 10u * 10u * 4u);
    cache.setDrawScale(2.f, 2.f);
    t->releasePixels();
    EXPECT_EQ(t->pixels().size(), 20u * 20u * 4u);
    EXPECT_EQ(t->pixelWidth(), 20);
}

// What a renderer copied can go; asked for again, the same pixels come
// back, from the file, or from the stand-in. Pixels made in memory have no
// file behind them and stay.
TEST_F(TextureMemoryTest, ReleasedPixelsComeBackTheSame) {
    ImageSizes sizes;
    sizes.set("svc_listed_missing.png", {6, 4});
    sizes.set("svc_body_cut.png", {16, 16});
    cache.setExpectedSizes(std::move(sizes));
    const struct {
        const char* what;
        Texture* texture;
        bool goes;
    } cases[] = {
        {"from a file", cache.get("svc_red3x2.png"), true},
        {"a listed image no root has", cache.get("svc_listed_missing.png"), true},
        {"a file that does not decode", cache.get("svc_body_cut.png"), true},
        {"made in memory", cache.addDecoded("particle:dot", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}), false},
    };
    resetVerboseOnce();
    ::testing::internal::CaptureStderr(); // the damaged file is said once
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> first = c.texture->pixels();
        ASSERT_FALSE(first.empty());
        const bool standIn = c.texture->standIn();
        c.texture->releasePixels();
        EXPECT_EQ(c.texture->holdsPixels(), !c.goes);
        EXPECT_TRUE(c.texture->decoded()) << "what the first decode found stays known";
        EXPECT_EQ(c.texture->pixels(), first);
        EXPECT_EQ(c.texture->standIn(), standIn);
        EXPECT_TRUE(c.texture->holdsPixels());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    resetVerboseOnce();
    ASSERT_NE(said.find("svc_body_cut.png"), std::string::npos) << said;
    EXPECT_EQ(said.find("svc_body_cut.png"), said.rfind("svc_body_cut.png")) << said;
}

TEST_F(TextureMemoryTest, ReleaseUnusedLetsGoOfWhatOnlyTheCacheHolds) {
    RefPtr<Texture> held(cache.get("svc_red3x2.png"));
    cache.get("svc_quad2x2.png");
    cache.get("svc_no_such_image.png");
    EXPECT_EQ(cache.releases(), 0u);
    EXPECT_EQ(cache.releaseUnused(), 2u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.releases(), 1u);
    EXPECT_EQ(cache.get("svc_red3x2.png"), held.get()) << "still the cache's";
    EXPECT_EQ(cache.releaseUnused(), 0u);
    EXPECT_EQ(cache.releases(), 1u) << "counted only when something went";
    held.reset();
    EXPECT_EQ(cache.releaseUnused(), 1u);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.get("svc_red3x2.png")->size(), Size(3, 2)) << "opened again on demand";
}

// Counts the textures the cache holds each time a frame is drawn.
class CountingRenderer final : public Renderer {
  public:
    void draw(Scene*) override { cached.push_back(Engine::get().textures().size()); }
    std::vector<std::size_t> cached;
};

// A scene change lets go of the old screen's textures before the new screen
// is first drawn; those the old screen's running actions kept go at the end
// of that frame; an image both screens show stays the same texture.
class SceneTexturesTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        engine->setFrameSize(2048, 1152);
        engine->setRenderer(&drawn);
    }
    void TearDown() override {
        engine->setRenderer(nullptr);
        test::EngineFixture::TearDown();
    }
    Sprite* add(Scene* scene, const char* image) {
        Sprite* s = Sprite::create(image);
        scene->addChild(s);
        return s;
    }
    CountingRenderer drawn;
};

TEST_F(SceneTexturesTest, ASceneChangeLetsGoOfTheOldScreensTextures) {
    Scene* first = Scene::create();
    add(first, "svc_red3x2.png");
    add(first, "svc_quad2x2.png")->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    Texture* shared = add(first, "particle_red4.png")->texture();
    engine->runWithScene(first);
    engine->frames(2);
    ASSERT_EQ(engine->textures().size(), 3u);

    Scene* next = Scene::create();
    add(next, "particle_red4.png");
    add(next, "render_white.png");
    engine->replaceScene(next);
    drawn.cached.clear();
    engine->frames(2);
    // Drawn first with the new screen's two and the one an action held; then
    // with the new screen's alone.
    EXPECT_EQ(drawn.cached, (std::vector<std::size_t>{3, 2}));
    std::set<std::string> names;
    engine->textures().forEach([&](Texture& t) { names.insert(t.name()); });
    EXPECT_EQ(names, (std::set<std::string>{"particle_red4.png", "render_white.png"}));
    EXPECT_EQ(engine->textures().get("particle_red4.png"), shared);
}

// A sprite that changes its image lets go of the old one; the old one stays
// in the cache until the next scene change, in case it comes back.
TEST_F(SceneTexturesTest, ASwappedImageStaysUntilTheSceneChanges) {
    Scene* scene = Scene::create();
    Sprite* s = add(scene, "svc_red3x2.png");
    engine->runWithScene(scene);
    engine->frames(1);
    Texture* red = s->texture();
    const unsigned held = red->refCount();
    s->setImage("svc_quad2x2.png");
    EXPECT_EQ(red->refCount(), held - 1);
    engine->frames(5);
    EXPECT_EQ(engine->textures().get("svc_red3x2.png"), red);
    engine->replaceScene(Scene::create());
    engine->frames(1);
    EXPECT_EQ(engine->textures().size(), 0u);
}

} // namespace
} // namespace eng

// The SDL renderer drawing into an offscreen surface, checked at chosen
// pixels: where a sprite lands (position, anchor, rotation, flips, scale,
// parents), how it blends (opacity, tint, cascading, additive), what covers
// what (z-order, arrival order, children under their parent), exact fit at
// another output size, text, particles and a streak, and the life of GPU
// textures. Probes sit well inside shapes, away from edges that filtering
// may soften.
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/backends/PaintBatch.h"
#include "engine/render/backends/Painter.h"
#include "engine/render/backends/PngFile.h"
#include "engine/render/backends/RasterWorkers.h"
#include "engine/render/backends/SceneScreenshot.h"
#include "engine/render/backends/SdlRenderer.h"
#include "engine/render/backends/TextCache.h"
#include "engine/resources/TextureCache.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "support/DamagedFiles.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace eng::test {
namespace {

using Pixel = SdlRenderer::Pixel;

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// render_quadrants.png is 20 x 20: red top left, green top right, blue
// bottom left, white bottom right.
constexpr const char* kQuadrants = "render_quadrants.png";
constexpr const char* kWhiteImage = "render_white.png"; // 8 x 8 white

std::string describe(Pixel p) {
    std::ostringstream s;
    s << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
    return s.str();
}

// Colours match within `tol` per channel (filtering, rounding of blends).
::testing::AssertionResult near(Pixel got, Pixel want, int tol = 3) {
    for (auto [g, w] : {std::pair{got.r, want.r}, {got.g, want.g}, {got.b, want.b}})
        if (std::abs(int(g) - int(w)) > tol)
            return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
    return ::testing::AssertionSuccess();
}

bool lit(Pixel p) {
    return p.r > 40 || p.g > 40 || p.b > 40;
}

std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::uint32_t> coloursOf(const std::string& file) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::set<std::uint32_t> colours;
    if (!decodePng(readBytes(file), w, h, rgba)) return colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
    return colours;
}

class RenderTest : public EngineFixture {
  protected:
    void SetUp() override {
        // Nothing here may need a display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        engine->frames(1);
        useOutput(1024, 768);
    }
    void TearDown() override {
        renderer.reset();
        EngineFixture::TearDown();
    }

    void useOutput(int w, int h, SdlRenderer::Measure m = SdlRenderer::Measure::Install) {
        renderer.reset();
        renderer = gpu ? gpuWindow(w, h, m) : SdlRenderer::createOffscreen(w, h, m);
        ASSERT_TRUE(renderer);
        engine->setRenderer(renderer.get());
    }

    // A window on SDL's OpenGL renderer that no screen shows (SDL's
    // "offscreen" video driver, through EGL), or null where there is none.
    static std::unique_ptr<SdlRenderer> gpuWindow(int w, int h, SdlRenderer::Measure m) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        auto r = SdlRenderer::createWindow("render test", w, h, 0, nullptr, m);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (r && (r->driverName() != "opengl" || r->outputWidth() != w || r->outputHeight() != h)) r.reset();
        return r;
    }

    // A w x h window on SDL's software renderer (what a machine without
    // working OpenGL gets); SDL's dummy display stands in for a screen.
    void useSoftwareWindow(int w, int h) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        renderer.reset();
        std::string error;
        renderer = SdlRenderer::createWindow("render test", w, h, 0, &error);
        unsetenv("SDL_RENDER_DRIVER");
        ASSERT_TRUE(renderer) << error;
        engine->setRenderer(renderer.get());
    }

    Sprite* sprite(const char* image, Vec2 at, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::create(image);
        s->setPosition(at);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }

    void draw() { renderer->draw(scene); }

    // The frame as writePng saves it, read back; false when either fails.
    bool savedFrame(const std::string& file, int& w, int& h, std::vector<std::uint8_t>& rgba) {
        return renderer->writePng(file) && decodePng(readBytes(file), w, h, rgba);
    }

    // The output pixel under a design point (1024 x 768, origin bottom left).
    Pixel at(float x, float y) {
        const float sx = static_cast<float>(renderer->outputWidth()) / 1024.f;
        const float sy = static_cast<float>(renderer->outputHeight()) / 768.f;
        return renderer->readPixel(static_cast<int>(x * sx), static_cast<int>((768.f - y) * sy));
    }

    // Lit pixels in a design rectangle, sampled every `step` points.
    int litIn(Rect r, float step = 2.f) {
        int n = 0;
        for (float y = r.minY(); y < r.maxY(); y += step)
            for (float x = r.minX(); x < r.maxX(); x += step) n += lit(at(x, y));
        return n;
    }

    Scene* scene = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    bool gpu = false; // draw through the GPU painter in a window
};

// Drawing that must come out the same through our rasteriser and through a
// GPU (two triangles a quad on both): run on each, the GPU where the
// machine has OpenGL without a display. Not under the leak checker: the GL
// driver is unloaded before it looks, and what the driver keeps for good
// can no longer be told from a leak of ours.
enum class Target { Raster, Gpu };

#if defined(__SANITIZE_ADDRESS__)
#define CHORES_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHORES_LEAK_CHECKED 1
#endif
#endif
#if defined(CHORES_LEAK_CHECKED)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

class DrawTest : public RenderTest, public ::testing::WithParamInterface<Target> {
  protected:
    void SetUp() override {
        gpu = GetParam() == Target::Gpu;
        if (gpu && kLeakChecked) GTEST_SKIP() << "the GL driver's memory is not ours to check";
        RenderTest::SetUp();
        if (gpu && !renderer) GTEST_SKIP() << "no OpenGL without a display here";
    }
};

INSTANTIATE_TEST_SUITE_P(Targets, DrawTest, ::testing::Values(Target::Raster, Target::Gpu),
                         [](const ::testing::TestParamInfo<Target>& i) {
                             return i.param == Target::Gpu ? "Gpu" : "Raster";
                         });

// --- where a sprite lands ----------------------------------------------

struct Probe {
    Vec2 at;
    Pixel want;
};

struct PlacementCase {
    const char* name;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    bool flipX = false, flipY = false;
    std::vector<Probe> probes;
};

TEST_P(DrawTest, SpritesLandWhereTheirTransformSays) {
    const PlacementCase cases[] = {
        {"centred on its position",
         {300, 200},
         {0.5f, 0.5f},
         0.f,
         {1, 1},
         false,
         false,
         {{{295, 205}, kRed},
          {{305, 205}, kGreen},
          {{295, 195}, kBlue},
          {{305, 195}, kWhite},
          {{315, 200}, kBlack}}},
        {"anchor at the bottom left corner",
         {300, 200},
         {0.f, 0.f},
         0.f,
         {1, 1},
         false,
         false,
         {{{305, 215}, kRed},
          {{315, 215}, kGreen},
          {{305, 205}, kBlue},
          {{315, 205}, kWhite},
          {{295, 205}, kBlack}}},
        {"anchor at the top right corner",
         {300, 200},
         {1.f, 1.f},
         0.f,
         {1, 1},
         false,
         false,
         {{{285, 195}, kRed},
          {{295, 195}, kGreen},
          {{285, 185}, kBlue},
          {{295, 185}, kWhite},
          {{305, 195}, kBlack}}},
        {"rotated 90 degrees clockwise",
         {300, 200},
         {0.5f, 0.5f},
         90.f,
         {1, 1},
         false,
         false,
         {{{305, 205}, kRed}, {{305, 195}, kGreen}, {{295, 195}, kWhite}, {{295, 205}, kBlue}}},
        {"rotated 180 degrees",
         {300, 200},
         {0.5f, 0.5f},
         180.f,
         {1, 1},
         false,
         false,
         {{{305, 195}, kRed}, {{295, 195}, kGreen}, {{305, 205}, kBlue}, {{295, 205}, kWhite}}},
        {"flipped on x",
         {300, 200},
         {0.5f, 0.5f},
         0.f,
         {1, 1},
         true,
         false,
         {{{295, 205}, kGreen}, {{305, 205}, kRed}, {{295, 195}, kWhite}, {{305, 195}, kBlue}}},
        {"flipped on y",
         {300, 200},
         {0.5f, 0.5f},
         0.f,
         {1, 1},
         false,
         true,
         {{{295, 205}, kBlue}, {{305, 205}, kWhite}, {{295, 195}, kRed}, {{305, 195}, kGreen}}},
        {"scaled on x only",
         {300, 200},
         {0.5f, 0.5f},
         0.f,
         {2, 1},
         false,
         false,
         {{{285, 205}, kRed},
          {{315, 205}, kGreen},
          {{285, 195}, kBlue},
          {{315, 195}, kWhite},
          {{300, 213}, kBlack}}},
        {"scaled on y only",
         {300, 200},
         {0.5f, 0.5f},
         0.f,
         {1, 3},
         false,
         false,
         {{{295, 225}, kRed},
          {{305, 225}, kGreen},
          {{295, 175}, kBlue},
          {{305, 175}, kWhite},
          {{313, 200}, kBlack}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Sprite* s = sprite(kQuadrants, c.position);
        s->setAnchorPoint(c.anchor);
        s->setRotation(c.rotation);
        s->setScale(c.scale.x, c.scale.y);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        draw();
        for (const Probe& p : c.probes) {
            SCOPED_TRACE("at " + std::to_string(p.at.x) + ", " + std::to_string(p.at.y));
            EXPECT_TRUE(near(at(p.at.x, p.at.y), p.want));
        }
    }
}

TEST_P(DrawTest, ChildrenFollowTheirParentsTransform) {
    Node* parent = Node::create();
    parent->setPosition(300, 300);
    parent->setScale(2.f);
    parent->setRotation(90.f);
    scene->addChild(parent);
    // (50, 0) in the parent, doubled and turned a quarter clockwise, is
    // (0, -100) from it: the 40 x 40 point image is centred on (300, 200),
    // its red top left quarter turned to the top right.
    sprite(kQuadrants, {50, 0}, parent);
    draw();
    EXPECT_TRUE(near(at(310, 210), kRed));
    EXPECT_TRUE(near(at(310, 190), kGreen));
    EXPECT_TRUE(near(at(290, 190), kWhite));
    EXPECT_TRUE(near(at(290, 210), kBlue));
    EXPECT_TRUE(near(at(300, 225), kBlack));
    EXPECT_TRUE(near(at(300, 300), kBlack));
}

// --- how it blends -----------------------------------------------------

TEST_P(DrawTest, OpacityTintAndCascadingShowInTheDrawnColour) {
    struct Case {
        const char* name;
        std::function<void(Sprite*, Node* parent)> set;
        Pixel want;
    };
    const Case cases[] = {
        {"full", [](Sprite*, Node*) {}, kWhite},
        {"half opacity over black", [](Sprite* s, Node*) { s->setOpacity(128); }, {128, 128, 128, 255}},
        {"zero opacity", [](Sprite* s, Node*) { s->setOpacity(0); }, kBlack},
        {"tinted",
         [](Sprite* s, Node*) {
             s->setColor({255, 128, 0});
         },
         {255, 128, 0, 255}},
        {"a cascading parent's opacity",
         [](Sprite*, Node* p) {
             p->setCascades(true);
             p->setOpacity(64);
         },
         {64, 64, 64, 255}},
        {"a cascading parent's colour",
         [](Sprite*, Node* p) {
             p->setCascades(true);
             p->setColor({0, 0, 255});
         },
         kBlue},
        {"a plain parent's opacity does not reach the child", [](Sprite*, Node* p) { p->setOpacity(64); },
         kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Node* parent = Node::create();
        scene->addChild(parent);
        Sprite* s = sprite(kWhiteImage, {512, 384}, parent);
        s->setScale(4.f);
        c.set(s, parent);
        draw();
        EXPECT_TRUE(near(at(512, 384), c.want));
    }
}

TEST_P(DrawTest, AdditiveSpritesAddUpWhereNormalOnesCover) {
    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "normal");
        scene->removeAllChildren();
        for (int i = 0; i < 2; ++i) {
            Sprite* s = sprite(kWhiteImage, {512, 384});
            s->setScale(4.f);
            s->setColor({100, 60, 20});
            s->setAdditive(additive);
        }
        draw();
        EXPECT_TRUE(near(at(512, 384), additive ? Pixel{200, 120, 40, 255} : Pixel{100, 60, 20, 255}));
    }
}

// --- what covers what ----------------------------------------------------

TEST_P(DrawTest, DrawingOrderFollowsZThenArrivalWithChildrenUnderOrOverTheirParent) {
    struct Case {
        const char* name;
        std::function<void(Scene*)> build;
        Pixel want; // at the shared centre
    };
    auto square = [](const char* image, Color3B c) {
        Sprite* s = Sprite::create(image);
        s->setPosition(512, 384);
        s->setScale(4.f);
        s->setColor(c);
        return s;
    };
    const Case cases[] = {
        {"equal z: the later one on top",
         [&](Scene* sc) {
             sc->addChild(square(kWhiteImage, {255, 0, 0}));
             sc->addChild(square(kWhiteImage, {0, 255, 0}));
         },
         kGreen},
        {"higher z on top whatever the arrival",
         [&](Scene* sc) {
             sc->addChild(square(kWhiteImage, {255, 0, 0}), 2);
             sc->addChild(square(kWhiteImage, {0, 255, 0}), 1);
         },
         kRed},
        {"reordering brings a sibling forward",
         [&](Scene* sc) {
             Sprite* red = square(kWhiteImage, {255, 0, 0});
             sc->addChild(red, 1);
             sc->addChild(square(kWhiteImage, {0, 255, 0}), 1);
             sc->reorderChild(red, 1); // same z, new arrival: drawn last
         },
         kRed},
        {"a child with negative z goes under its parent",
         [&](Scene* sc) {
             Sprite* parent = square(kWhiteImage, {255, 0, 0});
             sc->addChild(parent);
             Sprite* child = square(kWhiteImage, {0, 255, 0});
             child->setPosition(4, 4); // the parent's centre, in its space
             child->setScale(1.f);
             parent->addChild(child, -1);
         },
         kRed},
        {"a child with z 0 goes over its parent",
         [&](Scene* sc) {
             Sprite* parent = square(kWhiteImage, {255, 0, 0});
             sc->addChild(parent);
             Sprite* child = square(kWhiteImage, {0, 255, 0});
             child->setPosition(4, 4);
             child->setScale(1.f);
             parent->addChild(child, 0);
         },
         kGreen},
        {"an invisible parent hides its children",
         [&](Scene* sc) {
             Node* parent = Node::create();
             parent->setVisible(false);
             sc->addChild(parent);
             parent->addChild(square(kWhiteImage, {0, 255, 0}));
         },
         kBlack},
        // The item is the normal image's 8 x 8 size, so its centre is (4, 4)
        // of whichever image it shows: the quadrants' blue quarter.
        {"a menu item shows its normal image",
         [&](Scene* sc) {
             auto* item = MenuItemImage::create(kWhiteImage, kQuadrants);
             item->setPosition(512, 384);
             item->setScale(4.f);
             sc->addChild(item);
         },
         kWhite},
        {"a selected menu item shows its selected image only",
         [&](Scene* sc) {
             auto* item = MenuItemImage::create(kWhiteImage, kQuadrants);
             item->setPosition(512, 384);
             item->setScale(4.f);
             sc->addChild(item);
             item->selected();
         },
         kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        c.build(scene);
        draw();
        EXPECT_TRUE(near(at(512, 384), c.want));
    }
}

// --- exact fit -----------------------------------------------------------

TEST_P(DrawTest, TheDesignFrameStretchesToA1920x1080OutputOnEachAxis) {
    engine->setFrameSize(1920, 1080);
    useOutput(1920, 1080);
    // A 20 x 20 point white square at the centre, and 8 x 8 ones in two corners.
    Sprite* centre = sprite(kWhiteImage, {512, 384});
    centre->setScale(2.5f);
    Sprite* bottomLeft = sprite(kWhiteImage, {0, 0});
    bottomLeft->setAnchorPoint({0, 0});
    Sprite* topRight = sprite(kWhiteImage, {1024, 768});
    topRight->setAnchorPoint({1, 1});
    draw();
    // Points 502..522 x 374..394 are pixels 941.25..978.75 x 525.9..554.1.
    const struct {
        int x, y;
        Pixel want;
    } probes[] = {
        {960, 540, kWhite},
        {976, 540, kWhite},
        {982, 540, kBlack},
        {944, 540, kWhite},
        {937, 540, kBlack},
        {960, 528, kWhite},
        {960, 523, kBlack},
        {960, 552, kWhite},
        {960, 557, kBlack},
        // 8 points are 15 pixels across and 11.25 down.
        {2, 1077, kWhite},
        {13, 1070, kWhite},
        {18, 1077, kBlack},
        {2, 1066, kBlack},
        {1917, 2, kWhite},
        {1906, 9, kWhite},
        {1901, 2, kBlack},
        {1917, 13, kBlack},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_TRUE(near(renderer->readPixel(p.x, p.y), p.want));
    }
}

// A full-screen background, drawn from a full-size image and stretched from
// a small one: every quarter lands in its own corner (a drawing path that
// treats the quad as a plain blit shears the lower-right half along the
// diagonal). The probes nearest the centre stay half a stretched texel (26
// points) clear of the middle, where filtering blends the quarters.
TEST_P(DrawTest, AFullScreenImageKeepsEachQuarterInItsCorner) {
    const Probe probes[] = {
        {{100, 700}, kRed},   {{484, 400}, kRed},   {{924, 700}, kGreen}, {{600, 400}, kGreen},
        {{100, 60}, kBlue},   {{484, 360}, kBlue},  {{924, 60}, kWhite},  {{600, 360}, kWhite},
        {{1000, 20}, kWhite}, {{700, 200}, kWhite}, {{900, 300}, kWhite}, {{20, 20}, kBlue},
    };
    const struct {
        const char* image;
        Vec2 scale;
    } cases[] = {{"render_quadrants_full.png", {1.f, 1.f}}, {kQuadrants, {1024.f / 20.f, 768.f / 20.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        scene->removeAllChildren();
        Sprite* bg = sprite(c.image, {512, 384});
        bg->setScale(c.scale.x, c.scale.y);
        draw();
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::to_string(p.at.x) + ", " + std::to_string(p.at.y));
            EXPECT_TRUE(near(at(p.at.x, p.at.y), p.want, 40));
        }
    }
}

// --- text ----------------------------------------------------------------

TEST_F(RenderTest, ALabelDrawsItsTextInItsColourInsideItsBox) {
    struct Case {
        const char* font;
        const char* why;
    };
    const Case cases[] = {
        {"Cheeseburger", "missing from the assets: the bundled font"},
        {"render_broken", "a file that is not a font: the bundled font"},
        {"render_broken.ttf", "named with its extension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        scene->removeAllChildren();
        Label* l = Label::create("Hello", c.font, 48);
        l->setPosition(512, 384);
        l->setColor({255, 0, 0});
        scene->addChild(l);
        draw();
        const Rect box = l->boundingBox();
        ASSERT_GT(box.size.width, 40.f);
        int red = 0, other = 0;
        for (float y = box.minY(); y < box.maxY(); y += 1.f)
            for (float x = box.minX(); x < box.maxX(); x += 1.f) {
                const Pixel p = at(x, y);
                if (p.r > 128 && p.g < 40 && p.b < 40)
                    ++red;
                else if (lit(p) && p.r < 40)
                    ++other;
            }
        EXPECT_GT(red, 50);
        EXPECT_EQ(other, 0);
        // Nothing outside the box.
        EXPECT_EQ(litIn({box.maxX() + 4, box.minY(), 60, box.size.height}), 0);
        EXPECT_EQ(litIn({box.minX(), box.maxY() + 4, box.size.width, 30}), 0);
    }
}

TEST_F(RenderTest, LabelsAreMeasuredByTheFontWhileAMeasuringRendererLives) {
    const Size estimate = Label::estimate("Wide Mug", 40);
    const Size real = Label::create("Wide Mug", "Cheeseburger", 40)->contentSize();
    EXPECT_NE(real, estimate);
    EXPECT_GT(real.width, 0.f);
    // The font's line height, not the point size.
    EXPECT_GT(real.height, 40.f * 0.9f);

    useOutput(64, 64, SdlRenderer::Measure::Leave);
    EXPECT_EQ(Label::create("Wide Mug", "Cheeseburger", 40)->contentSize(), estimate);
    useOutput(64, 64, SdlRenderer::Measure::Install);
    EXPECT_EQ(Label::create("Wide Mug", "Cheeseburger", 40)->contentSize(), real);
    renderer.reset();
    EXPECT_EQ(Label::create("Wide Mug", "Cheeseburger", 40)->contentSize(), estimate);
}

TEST_F(RenderTest, FontNamesResolveThroughTheAssetRoots) {
    const std::string broken = std::string(CHORES_TEST_FIXTURES) + "/render_broken.ttf";
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {"render_broken", broken},
        {"render_broken.ttf", broken},
        {"render_broken.otf", ""},
        {"Cheeseburger", ""},
        {"", ""},
        {"../fixtures/render_broken", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextCache::resolveFontFile(c.name, engine->assets()), c.want);
    }
    const std::string bundled = TextCache::bundledFontPath();
    EXPECT_TRUE(bundled.find("ComicNeue") != std::string::npos ||
                bundled.find("DejaVuSans") != std::string::npos)
        << bundled;
}

// --- effects -------------------------------------------------------------

TEST_F(RenderTest, AParticleBurstLightsPixelsNearItsEmitterUntilItsParticlesDie) {
    ParticleSystem* burst = ParticleSystem::create("render_burst.plist");
    burst->setPosition(512, 384);
    scene->addChild(burst);
    run(30); // 0.5 s: ten particles, none further than 20 points out
    ASSERT_GT(burst->particleCount(), 0u);
    draw();
    EXPECT_GT(litIn({472, 344, 80, 80}), 10);
    EXPECT_EQ(litIn({100, 100, 80, 80}), 0);
    // Yellow, as the file says.
    bool yellow = false;
    for (const auto& p : burst->particles()) {
        const Vec2 w = burst->convertToWorldSpace(p.position);
        const Pixel px = at(w.x, w.y);
        yellow = yellow || (px.r > 200 && px.g > 200 && px.b < 60);
    }
    EXPECT_TRUE(yellow);
    run(150); // past every particle's two seconds
    draw();
    EXPECT_EQ(litIn({412, 284, 200, 200}), 0);
}

TEST_F(RenderTest, AStreakDrawsARibbonAlongThePathItTookThatFades) {
    MotionStreak* streak = MotionStreak::create(1.f, 1.f, 12.f, {0, 255, 0}, kWhiteImage);
    streak->setPosition(200, 300);
    scene->addChild(streak);
    for (int i = 0; i <= 30; ++i) {
        streak->setPosition(200.f + 20.f * static_cast<float>(i), 300.f);
        run(1);
    }
    draw();
    // The newest part is nearly opaque green; the oldest has faded most.
    const Pixel fresh = at(780, 300);
    const Pixel older = at(300, 300);
    EXPECT_GT(fresh.g, 200);
    EXPECT_LT(fresh.r, 40);
    EXPECT_GT(older.g, 40);
    EXPECT_LT(older.g, fresh.g);
    // Twelve points wide: lit 4 points off the path, dark 12 points off.
    EXPECT_TRUE(lit(at(600, 304)));
    EXPECT_FALSE(lit(at(600, 312)));
    EXPECT_FALSE(lit(at(600, 288)));
    run(70); // every point older than its second
    draw();
    EXPECT_EQ(litIn({200, 280, 600, 40}, 4.f), 0);
}

// --- textures ------------------------------------------------------------

// Magenta, as the stand-in's checks are.
bool magenta(Pixel p) {
    return p.r > 200 && p.g < 60 && p.b > 200;
}

TEST_F(RenderTest, ImagesThatCannotBeDrawnShowTheStandInWhereverTheirSizeIsKnown) {
    // The manifest lists the "listed_" names at 60 x 40; the others it does
    // not know. Each box is scaled to span 300 points.
    test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string fixtures = CHORES_TEST_FIXTURES;
    tmp.write("listed_garbage.png", test::fileBytes(fixtures + "/render_garbage.png"));
    tmp.write("listed_cut.png", test::fileBytes(fixtures + "/render_cut.png"));
    engine->assets().addRoot(tmp.path());
    ImageSizes sizes;
    for (const char* name : {"listed_missing.png", "listed_garbage.png", "listed_cut.png"})
        sizes.set(name, {60, 40});
    engine->textures().setExpectedSizes(std::move(sizes));
    struct Case {
        const char* image;
        Size size; // what the sprite covers; none: it draws nothing
    };
    const Case cases[] = {
        {"render_nothing_here.png", {}},  {"render_garbage.png", {}},
        {"render_cut.png", {20, 20}}, // the header still reads: the stand-in over its size
        {"listed_missing.png", {60, 40}}, {"listed_garbage.png", {60, 40}},
        {"listed_cut.png", {60, 40}},
    };
    ::testing::internal::CaptureStderr(); // the damaged files are said, once each
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        scene->removeAllChildren();
        Sprite* s = sprite(c.image, {512, 384});
        const float scale = c.size.width > 0 ? 300.f / c.size.width : 50.f;
        s->setScale(scale);
        EXPECT_EQ(s->contentSize(), c.size);
        draw();
        if (c.size.width == 0) {
            EXPECT_EQ(litIn({0, 0, 1024, 768}, 16.f), 0);
            continue;
        }
        const float w = c.size.width * scale, h = c.size.height * scale;
        const Rect box{512 - w / 2, 384 - h / 2, w, h};
        int checks = 0;
        for (float y = box.minY() + 4; y < box.maxY() - 4; y += 8)
            for (float x = box.minX() + 4; x < box.maxX() - 4; x += 8) checks += magenta(at(x, y));
        EXPECT_GT(checks, static_cast<int>(w * h / 64 / 4)) << "a quarter of the box at least";
        EXPECT_EQ(litIn({0, 0, box.minX() - 4, 768}, 8.f), 0) << "nothing left of the box";
    }
    ::testing::internal::GetCapturedStderr();
}

TEST_F(RenderTest, ArtOfAnotherSizeIsStretchedOverTheManifestsSize) {
    // The 20 x 20 quadrants listed at 200 x 100: drawn over 200 x 100 points.
    ImageSizes sizes;
    sizes.set(kQuadrants, {200, 100});
    engine->textures().setExpectedSizes(std::move(sizes));
    Sprite* s = sprite(kQuadrants, {512, 384});
    EXPECT_EQ(s->contentSize(), Size(200, 100));
    draw();
    EXPECT_TRUE(near(at(432, 424), kRed));
    EXPECT_TRUE(near(at(592, 424), kGreen));
    EXPECT_TRUE(near(at(432, 344), kBlue));
    EXPECT_TRUE(near(at(592, 344), kWhite));
    EXPECT_EQ(litIn({300, 250, 100, 268}, 4.f), 0) << "nothing past its left edge";
    EXPECT_EQ(litIn({412, 440, 200, 60}, 4.f), 0) << "nothing above it";
}

// A new screen's images are decoded side by side on the raster workers.
// The picture is the same bytes on one thread or many, and the same as when
// every image was decoded the old way, one after another as the walk met
// it: the art drawn larger than it is shown averaged down, a damaged file
// replaced by the next root's, an image listed but missing shown as the
// stand-in.
TEST_F(RenderTest, ImagesDecodedSideBySideDrawWhatOneAtATimeDraws) {
    struct ThreadCount {
        ~ThreadCount() { RasterWorkers::setThreads(0); }
    } restore;
    engine->setFrameSize(2048, 1152);
    useOutput(2048, 1152);
    TempDir first, second;
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    engine->assets().addRoot(first.path());
    engine->assets().addRoot(second.path());
    const auto png = [](int w, int h, unsigned seed) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) {
            const unsigned v = (static_cast<unsigned>(i) * 2654435761u) ^ seed;
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(i % 2 ? 255 : v)});
        }
        const std::vector<std::uint8_t> file = encodeRgbaPng(w, h, rgba);
        return std::string(file.begin(), file.end());
    };
    std::vector<std::string> names;
    for (unsigned i = 0; i < 12; ++i) {
        names.push_back("side_" + std::to_string(i) + ".png");
        second.write(names.back(), png(24 + static_cast<int>(i), 20, i));
    }
    // Listed at 40 x 40 in a frame of 2 x 1.5 pixels a point: 80 x 60 kept.
    second.write("side_big.png", png(160, 160, 99));
    first.write("side_fallback.png",
                test::fileBytes(std::string(CHORES_TEST_FIXTURES) + "/render_garbage.png"));
    second.write("side_fallback.png", png(30, 30, 7));
    for (const char* n : {"side_big.png", "side_fallback.png", "side_listed_missing.png"}) names.push_back(n);
    ImageSizes sizes;
    sizes.set("side_big.png", {40, 40});
    sizes.set("side_listed_missing.png", {50, 30});
    engine->textures().setExpectedSizes(std::move(sizes));

    // Each way from nothing: a fresh renderer and textures not decoded yet.
    const auto picture = [&](int threads, bool decodeFirst, const std::string& file) {
        scene->removeAllChildren();
        run(1); // the sprites go at the end of a frame
        engine->textures().releaseUnused();
        useOutput(2048, 1152);
        RasterWorkers::setThreads(threads);
        for (std::size_t i = 0; i < names.size(); ++i) {
            Sprite* s = sprite(names[i].c_str(), {80.f + 120.f * static_cast<float>(i % 8),
                                                  150.f + 200.f * static_cast<float>(i / 8)});
            s->setScale(2.f);
            EXPECT_FALSE(s->texture()->decoded()) << names[i];
            if (decodeFirst) s->texture()->pixels();
        }
        draw();
        EXPECT_TRUE(renderer->writePng(file));
        const Texture* big = engine->textures().get("side_big.png");
        EXPECT_EQ(big->pixelWidth(), 80);
        EXPECT_EQ(big->pixelHeight(), 60);
        EXPECT_TRUE(engine->textures().get("side_listed_missing.png")->standIn());
        return readBytes(file);
    };
    ::testing::internal::CaptureStderr();
    const std::string many = picture(8, false, first / "many.png");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("side_fallback.png"), std::string::npos) << "the damaged file is said: " << said;
    EXPECT_TRUE(many == picture(1, false, first / "one.png"));
    EXPECT_TRUE(many == picture(8, true, first / "walked.png"));
    // Drawn at all: the next root's file, and the stand-in's magenta.
    EXPECT_GT(litIn({650, 320, 60, 60}), 100) << "the fallback";
    int checks = 0;
    for (float y = 330; y < 370; y += 4)
        for (float x = 760; x < 840; x += 4) checks += magenta(at(x, y));
    EXPECT_GT(checks, 20) << "the stand-in";
}

TEST_F(RenderTest, ArtOutOfSightIsNotDecodedUntilItComesIntoView) {
    useOutput(2048, 1152);
    // 8 x 8 points round each place, just clear of each side of the frame,
    // and one whose parent has taken it out of view.
    const Vec2 beside[] = {{-4.5f, 384}, {1028.5f, 384}, {512, 772.5f}, {512, -4.5f}};
    std::vector<Sprite*> out;
    for (Vec2 at : beside) out.push_back(sprite(kWhiteImage, at));
    Node* away = Node::create();
    away->setPosition(-3000, 0);
    scene->addChild(away);
    out.push_back(sprite(kWhiteImage, {512, 384}, away));
    // In view but wholly transparent.
    Sprite* clear = sprite(kQuadrants, {512, 384});
    clear->setOpacity(0);
    // In view but scaled to nothing, and so small that it falls between the
    // centres of the pixels round it (2 x 1.5 pixels a point: the frame's
    // middle is a pixel corner).
    Sprite* nothing = sprite("render_quadrants_full.png", {512, 384});
    nothing->setScale(0);
    Sprite* between = sprite("svc_red3x2.png", {512, 384});
    between->setScale(0.02f);
    draw();
    EXPECT_FALSE(out[0]->texture()->decoded());
    EXPECT_FALSE(clear->texture()->decoded());
    EXPECT_FALSE(nothing->texture()->decoded());
    EXPECT_FALSE(between->texture()->decoded());
    EXPECT_EQ(litIn({0, 0, 1024, 768}, 4.f), 0);

    // A point into the frame, or over a pixel's centre: decoded and drawn.
    out[0]->setPosition(-3.5f, 384);
    clear->setOpacity(255);
    between->setPosition(512.25f, 384.f + 1.f / 3.f);
    draw();
    EXPECT_TRUE(out[0]->texture()->decoded());
    EXPECT_TRUE(clear->texture()->decoded());
    EXPECT_TRUE(between->texture()->decoded());
    EXPECT_FALSE(nothing->texture()->decoded());
    EXPECT_TRUE(near(at(0.25f, 384), kWhite));
    EXPECT_TRUE(near(at(505, 390), kRed));
}

TEST_F(RenderTest, TexturesUploadOnceAndComeBackAfterTheSurfaceIsRestored) {
    Sprite* a = sprite(kQuadrants, {300, 200});
    sprite(kQuadrants, {600, 200});
    Label* l = Label::create("Again", "Cheeseburger", 30);
    l->setPosition(512, 600);
    scene->addChild(l);
    draw();
    void* first = a->texture()->rendererHandle;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer->liveTextureCount(), 2u); // one image, one line of text
    draw();
    EXPECT_EQ(a->texture()->rendererHandle, first);
    EXPECT_EQ(renderer->liveTextureCount(), 2u);

    engine->restoreGraphics();
    EXPECT_EQ(a->texture()->rendererHandle, nullptr);
    EXPECT_EQ(renderer->liveTextureCount(), 0u);
    draw();
    EXPECT_NE(a->texture()->rendererHandle, nullptr);
    EXPECT_EQ(renderer->liveTextureCount(), 2u);
    EXPECT_TRUE(near(at(295, 205), kRed));
    EXPECT_TRUE(near(at(605, 195), kWhite));

    // A renderer that goes leaves no handle behind for the next one.
    Texture* t = a->texture();
    renderer.reset();
    EXPECT_EQ(t->rendererHandle, nullptr);
}

TEST_F(RenderTest, ChangingTextKeepsTheNumberOfTextTexturesBounded) {
    Label* counter = Label::create("0", "Cheeseburger", 20);
    counter->setPosition(100, 100);
    scene->addChild(counter);
    for (int i = 0; i < 600; ++i) {
        counter->setString(std::to_string(i));
        draw();
    }
    EXPECT_LE(renderer->liveTextureCount(), TextCache::kMaxTextures + 1);
}

// The uploads of a screen left behind go at the first draw of the next,
// with the text it no longer shows, and an image both show keeps its
// upload; in a window, which keeps its uploads, the texture lets go of its
// own pixels, while a picture in memory (made for one screenshot and gone)
// leaves them for the next.
TEST_F(RenderTest, AScreenLeftBehindTakesItsUploadsWithIt) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "offscreen");
        if (window) {
            ASSERT_NO_FATAL_FAILURE(useSoftwareWindow(2048, 1152));
        } else {
            useOutput(2048, 1152);
        }
        sprite(kQuadrants, {300, 200});
        Sprite* kept = sprite(kWhiteImage, {600, 200});
        Label* old = Label::create("Gone", "Cheeseburger", 30);
        old->setPosition(512, 600);
        scene->addChild(old);
        engine->frames(1);
        EXPECT_EQ(renderer->liveTextureCount(), 3u);
        void* upload = kept->texture()->rendererHandle;
        EXPECT_EQ(kept->texture()->holdsPixels(), !window);

        scene = Scene::create();
        Sprite* again = sprite(kWhiteImage, {512, 384});
        Label* fresh = Label::create("Here", "Cheeseburger", 30);
        fresh->setPosition(512, 600);
        scene->addChild(fresh);
        engine->replaceScene(scene);
        engine->frames(2);
        EXPECT_EQ(renderer->liveTextureCount(), 2u) << "the white image and the new line";
        EXPECT_EQ(again->texture()->rendererHandle, upload);
        EXPECT_TRUE(near(at(512, 384), kWhite));
        EXPECT_EQ(engine->textures().size(), 1u);
        scene->removeAllChildren();
    }
}

// A window keeps its uploads within kUploadBudgetFrames frames of output
// pixels while a screen runs: past that, the images unseen for
// kUploadIdleFrames draws go, and come back decoded anew when drawn again.
// An image drawn within that time is never dropped, however far over the
// budget, and a picture in memory keeps everything.
TEST_F(RenderTest, AWindowLetsImagesUnseenForAWhileGoOnceItsUploadsPassTheBudget) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "offscreen");
        if (window) {
            ASSERT_NO_FATAL_FAILURE(useSoftwareWindow(2048, 1152));
        } else {
            useOutput(2048, 1152);
        }
        const std::size_t frameBytes = 2048u * 1152u * 4u;
        // One frame's pixels each, one more than the budget holds; drawn
        // a few pixels small, so a draw costs next to nothing.
        std::vector<Sprite*> big;
        for (std::size_t i = 0; i <= SdlRenderer::kUploadBudgetFrames; ++i) {
            Texture* t =
                engine->textures().addDecoded("budget:" + std::to_string(i) + (window ? "w" : "o"), 2048,
                                              1152, std::vector<std::uint8_t>(frameBytes, 200));
            Sprite* s = Sprite::createWithTexture(t);
            s->setScale(0.01f);
            s->setPosition(100.f + 20.f * static_cast<float>(i), 700);
            scene->addChild(s);
            big.push_back(s);
        }
        Sprite* art = sprite(kQuadrants, {512, 384}); // from a file
        draw();
        const std::size_t all = big.size() * frameBytes + 20u * 20u * 4u;
        EXPECT_EQ(renderer->uploadedBytes(), all) << "everything drawn now stays";

        big[0]->setVisible(false);
        art->setVisible(false);
        for (std::uint64_t i = 1; i < SdlRenderer::kUploadIdleFrames; ++i) draw();
        EXPECT_EQ(renderer->uploadedBytes(), all) << "unseen, but not for long enough";
        EXPECT_NE(big[0]->texture()->rendererHandle, nullptr);

        draw();
        if (window) {
            EXPECT_EQ(renderer->uploadedBytes(), SdlRenderer::kUploadBudgetFrames * frameBytes);
            EXPECT_EQ(big[0]->texture()->rendererHandle, nullptr);
            EXPECT_EQ(art->texture()->rendererHandle, nullptr);
            EXPECT_FALSE(art->texture()->holdsPixels());
        } else {
            EXPECT_EQ(renderer->uploadedBytes(), all);
        }
        for (std::size_t i = 1; i < big.size(); ++i) EXPECT_NE(big[i]->texture()->rendererHandle, nullptr);

        // Back in view: decoded and uploaded again, and drawn as before.
        big[0]->setVisible(true);
        art->setVisible(true);
        draw();
        EXPECT_EQ(renderer->uploadedBytes(), all);
        EXPECT_TRUE(near(at(507, 389), kRed));
        EXPECT_TRUE(near(at(517, 379), kWhite));
        scene->removeAllChildren();
        engine->textures().releaseUnused();
    }
}

// --- output --------------------------------------------------------------

TEST_F(RenderTest, WritePngSavesTheFrameAndFailsCleanlyOnABadPath) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    sprite(kQuadrants, {100, 700});
    draw();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(savedFrame(dir / "frame.png", w, h, rgba));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    // Design (95, 705) is pixel (95, 63): red; the corner is black and opaque.
    const std::size_t red = (63u * 1024u + 95u) * 4u;
    EXPECT_EQ(rgba[red], 255);
    EXPECT_EQ(rgba[red + 1], 0);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[0], 0);

    EXPECT_FALSE(renderer->writePng(dir / "no/such/folder/frame.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no/such/folder/frame.png"));
}

TEST_F(RenderTest, ReadPixelOutsideTheOutputIsEmpty) {
    Sprite* s = sprite(kWhiteImage, {512, 384});
    s->setScale(200.f);
    draw();
    EXPECT_TRUE(near(renderer->readPixel(0, 0), kWhite));
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {1024, 0}, {0, 768}})
        EXPECT_EQ(renderer->readPixel(x, y), Pixel{}) << x << ", " << y;
}

TEST(RenderTargets, AnOffscreenTargetNeedsPositiveSizes) {
    EXPECT_EQ(SdlRenderer::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(SdlRenderer::createOffscreen(10, -1), nullptr);
    auto r = SdlRenderer::createOffscreen(3, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isOffscreen());
    EXPECT_EQ(r->window(), nullptr);
    EXPECT_EQ(r->outputWidth(), 3);
    EXPECT_EQ(r->outputHeight(), 2);
    // No engine, no scene: a black frame.
    r->draw(nullptr);
    EXPECT_EQ(r->readPixel(1, 1), kBlack);
}

// What a painter of the caller's is handed: each frame once, its shapes in
// runs of one image and blend (one GPU call each), apart only where an
// image comes back over something drawn in between.
TEST_F(RenderTest, APainterOfTheCallersIsHandedEachFrameInRunsOfOneImage) {
    struct Frame {
        int width = 0, height = 0;
        std::vector<std::size_t> shapesPerRun; // quads
    };
    struct Recorder final : Painter {
        struct Image final : PaintImage {};
        explicit Recorder(std::vector<Frame>& f) : frames(f) {}
        std::unique_ptr<PaintImage> makeImage(const std::uint8_t*, int, int, std::size_t) override {
            return std::make_unique<Image>();
        }
        void paint(int w, int h, const PaintBatch& batch) override {
            frames.push_back({w, h, {}});
            for (const PaintBatch::Run& r : batch.runs())
                frames.back().shapesPerRun.push_back(r.vertices.size() / 4);
        }
        std::vector<Frame>& frames;
    };
    EXPECT_EQ(SdlRenderer::createWithPainter(nullptr, 10, 10), nullptr);
    std::vector<Frame> frames;
    EXPECT_EQ(SdlRenderer::createWithPainter(std::make_unique<Recorder>(frames), 0, 10), nullptr);
    renderer.reset();
    renderer = SdlRenderer::createWithPainter(std::make_unique<Recorder>(frames), 2048, 1152);
    ASSERT_TRUE(renderer);
    // Whites along the bottom with a quadrants image between each pair;
    // the last white lands on the last quadrants image.
    for (float x : {100.f, 300.f, 500.f, 700.f}) {
        sprite(kWhiteImage, {x, 100});
        sprite(kQuadrants, {x + 100, 100});
    }
    sprite(kWhiteImage, {800, 100});
    draw();
    draw();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].width, 2048);
    EXPECT_EQ(frames[0].height, 1152);
    EXPECT_EQ(frames[0].shapesPerRun, (std::vector<std::size_t>{4, 4, 1}));
    EXPECT_EQ(frames[1].shapesPerRun, frames[0].shapesPerRun);
    EXPECT_EQ(renderer->readPixel(5, 5), Pixel{}); // the painter keeps its pixels
}

// The walk learns what each class of node draws as once: nodes of classes
// met before, in any mix, still draw as what they are.
TEST_F(RenderTest, EveryClassOfNodeDrawsAsWhatItIsHoweverTheyMix) {
    struct Counter final : Painter {
        struct Image final : PaintImage {};
        explicit Counter(std::vector<std::size_t>& q) : quads(q) {}
        std::unique_ptr<PaintImage> makeImage(const std::uint8_t*, int, int, std::size_t) override {
            return std::make_unique<Image>();
        }
        void paint(int, int, const PaintBatch& batch) override {
            std::size_t n = 0;
            for (const PaintBatch::Run& r : batch.runs()) n += r.vertices.size() / 4;
            quads.push_back(n);
        }
        std::vector<std::size_t>& quads;
    };
    // A game's own kind of sprite.
    struct Badge final : Sprite {
        static Badge* create() {
            auto* b = new Badge();
            b->setImage(kWhiteImage);
            b->autorelease();
            return b;
        }
    };
    std::vector<std::size_t> quads;
    renderer.reset();
    renderer = SdlRenderer::createWithPainter(std::make_unique<Counter>(quads), 2048, 1152);
    ASSERT_TRUE(renderer);
    float x = 50;
    auto place = [&](Node* n) {
        n->setPosition(x, 100);
        x += 60;
        scene->addChild(n);
    };
    place(Node::create());
    place(Badge::create());
    place(Sprite::create(kWhiteImage));
    place(Node::create());
    place(Badge::create());
    place(Layer::create());
    place(Sprite::create(kQuadrants));
    draw();
    draw();
    EXPECT_EQ(quads, (std::vector<std::size_t>{4, 4}));
}

// --- any node, any frame ------------------------------------------------

// Nodes far off, huge, flat, turned far round or not a number at all, and
// images of odd sizes, at frames from one pixel to a tall strip: each draws
// exactly what covers the frame, and nothing crashes.
TEST_P(DrawTest, AnyNodeDrawsOnlyWhatCoversTheFrameAtAnySize) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    TextureCache& textures = engine->textures();
    // White images of odd sizes, made in memory.
    for (auto [w, h] : {std::pair{1, 1}, {1, 4097}, {4097, 3}, {3, 5}})
        textures.addDecoded("odd:" + std::to_string(w) + "x" + std::to_string(h), w, h,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
    enum class Want { Nothing, Everything, TheCentre };
    struct Case {
        const char* name;
        const char* image;
        Vec2 position;
        Vec2 scale;
        float rotation;
        Want want;
        // GPU drivers set up triangles in fixed point: corners 1e31 pixels
        // out are past any of them (llvmpipe leaves the shape out).
        bool rasterOnly = false;
    };
    const Case cases[] = {
        {"far off to the right", kWhiteImage, {1e9f, 384}, {1, 1}, 0, Want::Nothing},
        {"far off below and left", kWhiteImage, {-1e20f, -1e20f}, {1, 1}, 0, Want::Nothing},
        {"scaled a million times", kWhiteImage, {512, 384}, {1e6f, 1e6f}, 0, Want::Everything},
        {"scaled 1e30 times and turned", kWhiteImage, {512, 384}, {1e30f, 1e30f}, 33, Want::Everything, true},
        {"mirrored and huge", kWhiteImage, {512, 384}, {-1e6f, 1e6f}, 0, Want::Everything},
        {"far off, scaled to reach back", kWhiteImage, {1e7f, 384}, {5e6f, 1e3f}, 0, Want::Everything},
        {"scale 0", kWhiteImage, {512, 384}, {0, 0}, 0, Want::Nothing},
        {"scale 0 on x only", kWhiteImage, {512, 384}, {0, 50}, 0, Want::Nothing},
        {"turned ten million degrees", kWhiteImage, {512, 384}, {40, 40}, 1e7f, Want::TheCentre},
        {"a 1 x 1 image over everything", "odd:1x1", {512, 384}, {5000, 5000}, 45, Want::Everything},
        {"a 1 x 4097 image", "odd:1x4097", {512, 384}, {2000, 1}, 0, Want::Everything},
        {"a 4097 x 3 image", "odd:4097x3", {512, 384}, {1, 500}, 0, Want::Everything},
        {"a 3 x 5 image at the centre", "odd:3x5", {512, 384}, {100, 60}, 0, Want::TheCentre},
        {"a position that is not a number", kWhiteImage, {kNaN, 384}, {1e6f, 1e6f}, 0, Want::Nothing},
        {"an infinite scale", kWhiteImage, {512, 384}, {kInf, kInf}, 0, Want::Nothing},
    };
    for (auto [w, h] : {std::pair{1, 1}, {1366, 768}, {7, 3000}}) {
        useOutput(w, h);
        for (const Case& c : cases) {
            if (gpu && c.rasterOnly) continue;
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + " x " + std::to_string(h));
            scene->removeAllChildren();
            Sprite* s = sprite(c.image, c.position);
            s->setScale(c.scale.x, c.scale.y);
            s->setRotation(c.rotation);
            draw();
            const Pixel centre = renderer->readPixel(w / 2, h / 2);
            EXPECT_EQ(centre, c.want == Want::Nothing ? kBlack : kWhite);
            if (w < 3 || h < 3) continue;
            for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
                EXPECT_EQ(renderer->readPixel(x, y), c.want == Want::Everything ? kWhite : kBlack)
                    << x << ", " << y;
        }
    }
}

// --- windows -------------------------------------------------------------

// A window on SDL's software renderer (what a machine without working
// OpenGL gets) draws through our rasteriser and shows the frame; SDL's
// dummy display stands in for a screen.
TEST_F(RenderTest, ASoftwareWindowShowsAFullHdFrameDrawnByOurRasteriser) {
    ASSERT_NO_FATAL_FAILURE(useSoftwareWindow(1920, 1080));
    EXPECT_TRUE(renderer->rasterises());
    EXPECT_FALSE(renderer->isOffscreen());
    EXPECT_EQ(renderer->driverName(), "software");
    EXPECT_FALSE(renderer->onScreen()); // SDL's dummy display is no screen
    ASSERT_EQ(renderer->outputWidth(), 1920);
    ASSERT_EQ(renderer->outputHeight(), 1080);
    // The full-size background: the very image SDL's software triangles
    // crashed on at this size.
    sprite("render_quadrants_full.png", {512, 384});
    draw();
    const Probe probes[] = {
        {{100, 700}, kRed}, {{924, 700}, kGreen}, {{100, 60}, kBlue}, {{924, 60}, kWhite}};
    for (const Probe& p : probes) EXPECT_TRUE(near(at(p.at.x, p.at.y), p.want));
    // The saved picture is the frame the window shows.
    TempDir dir;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(!dir.path().empty() && savedFrame(dir / "window.png", w, h, rgba));
    ASSERT_EQ(std::pair(w, h), std::pair(1920, 1080));
    for (auto [x, y] : {std::pair{187, 128}, {1700, 128}, {187, 1000}, {1700, 1000}, {960, 540}}) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1920u + static_cast<std::size_t>(x)) * 4u;
        EXPECT_EQ((Pixel{rgba[i], rgba[i + 1], rgba[i + 2], 255}), renderer->readPixel(x, y))
            << x << ", " << y;
    }
}

// The runner's camera keeps its images from picture to picture. A restore
// drops every texture's handle, so each picture after one makes its images
// again: the camera never keeps more than one image a texture (and the text
// it may keep), and draws the same picture throughout.
TEST_F(RenderTest, TheRunnersCameraKeepsOneImageATextureAndFollowsTheFrameSize) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    engine->setFrameSize(128, 72);
    sprite(kQuadrants, {300, 200});
    sprite(kWhiteImage, {700, 500})->setScale(20.f);
    SceneCamera camera;
    ASSERT_TRUE(camera.shoot(dir / "first.png"));
    const std::string first = readBytes(dir / "first.png");
    for (int i = 0; i < 200; ++i) {
        engine->restoreGraphics();
        ASSERT_TRUE(camera.shoot(dir / "again.png"));
        ASSERT_LE(camera.keptTextures(), engine->textures().size() + TextCache::kMaxTextures)
            << "after " << i;
    }
    EXPECT_TRUE(readBytes(dir / "again.png") == first);

    engine->setFrameSize(160, 90);
    ASSERT_TRUE(camera.shoot(dir / "wider.png"));
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(readBytes(dir / "wider.png"), w, h));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
}

// --- the runner's screenshot --------------------------------------------

TEST(RunnerScreenshot, TheDemoScreenshotShowsTheSceneAtTheRunnersSize) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string shot = dir / "demo.png";
    dir.write("shot.script", "wait 0.5\nscreenshot " + shot + "\n");
    chores::sim::setScreenshotHook(writeSceneScreenshot);
    std::ostringstream err;
    const int status = chores::sim::simMain(
        {"--size", "640x480", "--start", "DemoScene", "--assets", CHORES_TEST_FIXTURES, dir / "shot.script"},
        err);
    chores::sim::setScreenshotHook(nullptr);
    ASSERT_EQ(status, chores::sim::kExitOk) << err.str();
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(readBytes(shot), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The title at least: more than the black of an empty frame.
    EXPECT_GT(coloursOf(shot).size(), 1u);
    // Without a running engine there is nothing to draw.
    EXPECT_FALSE(writeSceneScreenshot(dir / "none.png"));
}

// A run's camera keeps what it drew with from one picture to the next, a
// plain screenshot starts from nothing each time: through two screens, a
// trip to the background and back, their pictures are the same bytes.
TEST(RunnerScreenshot, ARunsCameraDrawsWhatAFreshRendererDraws) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::vector<std::string> shots = {"home.png", "levels.png", "back.png"};
    auto play = [&](const std::string& folder) {
        auto in = [&](const std::string& shot) { return dir / (folder + "/" + shot); };
        const std::string script = "wait 3.5\nscreenshot " + in(shots[0]) +
                                   "\ntap 435 198\nwait 1\nscreenshot " + in(shots[1]) +
                                   "\nbackground\nforeground\nwait 0.5\nscreenshot " + in(shots[2]) + "\n";
        std::filesystem::create_directories(dir / folder);
        std::ostringstream err;
        const int status = chores::sim::simMain(
            {"--seed", "1", "--size", "2048x1152", dir.write(folder + ".script", script)}, err);
        EXPECT_EQ(status, chores::sim::kExitOk) << err.str();
    };
    chores::sim::setCameraMaker([] {
        auto camera = std::make_shared<SceneCamera>();
        return [camera](const std::string& file) { return camera->shoot(file); };
    });
    play("camera");
    chores::sim::setScreenshotHook(writeSceneScreenshot);
    play("fresh");
    chores::sim::setScreenshotHook(nullptr);
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        const std::string kept = readBytes(dir / ("camera/" + shot));
        EXPECT_FALSE(kept.empty());
        EXPECT_TRUE(kept == readBytes(dir / ("fresh/" + shot)));
    }
}

} // namespace
} // namespace eng::test

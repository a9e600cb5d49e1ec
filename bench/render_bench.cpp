// Drawing a busy frame: 1,000 turned, scaled, tinted sprites through the
// engine's renderer (scene walk, transforms, painter) against the very same
// textured quads handed straight to the rasteriser it draws offscreen with.
// Both fill the same pixels, so the ratio is what the engine adds. A third
// run hands the quads to SDL's own software geometry (small sprites, well
// inside the sizes where it still maps textures right), so the rasteriser's
// cost can be read against it. Compare within one run only.
#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/RasterCanvas.h"
#include "engine/render/backends/RasterImage.h"
#include "engine/render/backends/SdlRenderer.h"
#include "engine/resources/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace eng;

constexpr int kSprites = 1000;
constexpr int kW = 1024, kH = 768;

struct Fixture {
    Fixture() {
        EngineConfig cfg;
        cfg.assetRoots = {CHORES_BENCH_ASSETS};
        Engine& e = Engine::create(std::move(cfg));
        e.setFrameSize(kW, kH);
        e.setDesignResolution(kW, kH, ResolutionPolicy::ExactFit);
        renderer = SdlRenderer::createOffscreen(kW, kH, SdlRenderer::Measure::Leave);
        scene = Scene::create();
        scene->retain();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::create("bench_sprite.png");
            s->setPosition(static_cast<float>(i % 40) * 25.f + 12.f,
                           static_cast<float>(i / 40) * 30.f + 12.f);
            s->setRotation(static_cast<float>(i * 7 % 360));
            s->setScale(1.f + static_cast<float>(i % 5) * 0.1f);
            s->setColor({255, static_cast<std::uint8_t>(128 + i % 128), 200});
            scene->addChild(s, i % 7);
        }
        const Texture* t = static_cast<Sprite*>(scene->children().front())->texture();
        image = std::make_unique<RasterImage>(t->pixels().data(), t->pixelWidth(), t->pixelHeight(),
                                              static_cast<std::size_t>(t->pixelWidth()) * 4);
        canvas.resize(kW, kH);
        buildQuads(*t);
        sdlSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(sdlSurface);
        sdlTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->pixelWidth(),
                                       t->pixelHeight());
        SDL_UpdateTexture(sdlTexture, nullptr, t->pixels().data(), t->pixelWidth() * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    }
    ~Fixture() {
        SDL_DestroyTexture(sdlTexture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(sdlSurface);
        scene->release();
        renderer.reset();
        Engine::destroy();
    }

    // The same quads the renderer draws, in drawing order, in output pixels.
    void buildQuads(const Texture& t) {
        const AffineTransform toOutput{1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(kH)};
        const float w = static_cast<float>(t.pixelWidth()), h = static_cast<float>(t.pixelHeight());
        for (Node* n : scene->children()) {
            const auto* s = static_cast<Sprite*>(n);
            const AffineTransform m = toOutput.after(s->nodeToWorldTransform());
            const Color3B c = s->displayedColor();
            const PaintColor col{c.r, c.g, c.b, s->displayedOpacity()};
            const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const int base = static_cast<int>(sdlVertices.size());
            for (int k = 0; k < 4; ++k) {
                quads.push_back({p[k], uv[k][0], uv[k][1], col});
                sdlVertices.push_back({{p[k].x, p[k].y}, {c.r, c.g, c.b, col.a}, {uv[k][0], uv[k][1]}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) sdlIndices.push_back(base + k);
        }
    }

    void drawThroughEngine() { renderer->draw(scene); }

    void drawStraight() {
        canvas.clear({0, 0, 0, 255});
        for (std::size_t i = 0; i + 3 < quads.size(); i += 4) {
            canvas.triangle(image.get(), PaintBlend::Normal, quads[i], quads[i + 1], quads[i + 2]);
            canvas.triangle(image.get(), PaintBlend::Normal, quads[i], quads[i + 2], quads[i + 3]);
        }
    }

    void drawThroughSdlSoftware() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, sdlTexture, sdlVertices.data(), static_cast<int>(sdlVertices.size()),
                           sdlIndices.data(), static_cast<int>(sdlIndices.size()));
        SDL_RenderFlush(sdl);
    }

    std::unique_ptr<SdlRenderer> renderer;
    Scene* scene = nullptr;
    std::unique_ptr<RasterImage> image;
    RasterCanvas canvas;
    std::vector<PaintVertex> quads; // four corners per sprite
    SDL_Surface* sdlSurface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<int> sdlIndices;
};

void BM_BusyFrameThroughEngine(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.drawThroughEngine();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameThroughEngine)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameStraightToTheRasteriser(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.drawStraight();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameStraightToTheRasteriser)->Unit(benchmark::kMicrosecond);

// Each way in turn, each iteration, so the ratios come from one stretch of
// the same machine's time: engine over straight (what the engine adds), and
// straight over SDL's software geometry (our rasteriser against SDL's).
void BM_BusyFrameRatios(benchmark::State& state) {
    Fixture f;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, straight{}, sdl{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.drawThroughEngine();
        const auto t1 = Clock::now();
        f.drawStraight();
        const auto t2 = Clock::now();
        f.drawThroughSdlSoftware();
        const auto t3 = Clock::now();
        engine += t1 - t0;
        straight += t2 - t1;
        sdl += t3 - t2;
    }
    const double e = std::chrono::duration<double>(engine).count();
    const double s = std::chrono::duration<double>(straight).count();
    const double q = std::chrono::duration<double>(sdl).count();
    state.counters["engine_over_straight"] = s > 0 ? e / s : 0.0;
    state.counters["straight_over_sdl_software"] = q > 0 ? s / q : 0.0;
}
BENCHMARK(BM_BusyFrameRatios)->Unit(benchmark::kMicrosecond);

} // namespace

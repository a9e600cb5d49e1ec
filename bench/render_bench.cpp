// Drawing a busy frame: 1,000 turned, scaled, tinted sprites through the
// engine's renderer (scene walk, transforms, batch, painter) against the very
// same quads, two triangles each, handed straight to what draws them, on
// every path the renderer has:
//   offscreen        our rasteriser (and, for scale, SDL's own software
//                    geometry: small sprites, well inside the sizes where it
//                    still maps textures right);
//   OpenGL window    SDL_RenderGeometry on SDL's "opengl" renderer;
//   software window  our rasteriser, the frame copied into the window,
//                    against SDL's software geometry in the same window.
// Both sides fill the same pixels, so engine_over_raw is what the engine
// adds. The windows need a display (run under xvfb-run) and are skipped with
// a message without one. Compare within one run only.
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

constexpr int kSprites = 1000;
constexpr int kW = 1024, kH = 768;

enum class Path { Offscreen, OpenGLWindow, SoftwareWindow };

// The renderer for `path`, or null with the reason in `why`.
std::unique_ptr<SdlRenderer> rendererFor(Path path, std::string& why) {
    if (path == Path::Offscreen) return SdlRenderer::createOffscreen(kW, kH, SdlRenderer::Measure::Leave);
    const char* driver = path == Path::OpenGLWindow ? "opengl" : "software";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0"); // the work, not the wait for a refresh
    auto r = SdlRenderer::createWindow("render bench", kW, kH, 0, &why, SdlRenderer::Measure::Leave);
    if (!r || !r->onScreen()) {
        why = "needs a display (run it under xvfb-run)" + (r ? std::string() : ": " + why);
        return nullptr;
    }
    if (r->driverName() != driver || r->outputWidth() != kW || r->outputHeight() != kH) {
        why = "SDL gave a " + std::to_string(r->outputWidth()) + " x " + std::to_string(r->outputHeight()) +
              " " + r->driverName() + " window, not " + driver;
        return nullptr;
    }
    return r;
}

struct Fixture {
    explicit Fixture(Path p) : path(p) {
        EngineConfig cfg;
        cfg.assetRoots = {CHORES_BENCH_ASSETS};
        Engine& e = Engine::create(std::move(cfg));
        e.setFrameSize(kW, kH);
        e.setDesignResolution(kW, kH, ResolutionPolicy::ExactFit);
        renderer = rendererFor(path, why);
        if (!renderer) return;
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
        buildQuads(*t);
        if (path == Path::Offscreen) {
            image = std::make_unique<RasterImage>(t->pixels().data(), t->pixelWidth(), t->pixelHeight(),
                                                  static_cast<std::size_t>(t->pixelWidth()) * 4);
            canvas.resize(kW, kH);
            sdlSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
            sdl = SDL_CreateSoftwareRenderer(sdlSurface);
        } else {
            sdl = SDL_GetRenderer(renderer->window()); // the window's own, borrowed
        }
        sdlTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->pixelWidth(),
                                       t->pixelHeight());
        SDL_UpdateTexture(sdlTexture, nullptr, t->pixels().data(), t->pixelWidth() * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
        // Uploads out of the way.
        drawThroughEngine();
        drawRaw();
    }
    ~Fixture() {
        if (sdlTexture) SDL_DestroyTexture(sdlTexture);
        if (sdlSurface) {
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(sdlSurface);
        }
        if (scene) scene->release();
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

    // One frame through the engine's renderer, read back where it ends.
    void drawThroughEngine() {
        renderer->draw(scene);
        benchmark::DoNotOptimize(renderer->readPixel(kW / 2, kH / 2));
    }

    // The same frame without the engine: offscreen, straight into our
    // rasteriser; in a window, SDL's geometry into the window's renderer.
    void drawRaw() {
        if (path == Path::Offscreen) {
            canvas.clear({0, 0, 0, 255});
            for (std::size_t i = 0; i + 3 < quads.size(); i += 4) {
                canvas.triangle(image.get(), PaintBlend::Normal, quads[i], quads[i + 1], quads[i + 2]);
                canvas.triangle(image.get(), PaintBlend::Normal, quads[i], quads[i + 2], quads[i + 3]);
            }
            benchmark::DoNotOptimize(canvas.pixel(kW / 2, kH / 2));
            return;
        }
        drawThroughSdl();
    }

    // SDL's geometry, shown as the renderer shows a frame (in a window),
    // then read back one pixel (offscreen: SDL's software renderer).
    void drawThroughSdl() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, sdlTexture, sdlVertices.data(), static_cast<int>(sdlVertices.size()),
                           sdlIndices.data(), static_cast<int>(sdlIndices.size()));
        if (path != Path::Offscreen) SDL_RenderPresent(sdl);
        std::uint8_t px[4];
        const SDL_Rect one{kW / 2, kH / 2, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        benchmark::DoNotOptimize(px);
    }

    Path path;
    std::string why; // when there is no renderer
    std::unique_ptr<SdlRenderer> renderer;
    Scene* scene = nullptr;
    std::unique_ptr<RasterImage> image;
    RasterCanvas canvas;
    std::vector<PaintVertex> quads;    // four corners per sprite
    SDL_Surface* sdlSurface = nullptr; // offscreen only: SDL's software target
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<int> sdlIndices;
};

void BM_BusyFrameThroughEngine(benchmark::State& state) {
    Fixture f(Path::Offscreen);
    for (auto _ : state) f.drawThroughEngine();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameThroughEngine)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameStraightToTheRasteriser(benchmark::State& state) {
    Fixture f(Path::Offscreen);
    for (auto _ : state) f.drawRaw();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameStraightToTheRasteriser)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;

// Time of `draw` run once, added to `total`.
void timed(Clock::duration& total, const std::function<void()>& draw) {
    const auto t0 = Clock::now();
    draw();
    total += Clock::now() - t0;
}

double over(Clock::duration a, Clock::duration b) {
    return b.count() > 0 ? std::chrono::duration<double>(a) / std::chrono::duration<double>(b) : 0.0;
}

// Each way in turn, each iteration, so a ratio comes from one stretch of
// the same machine's time: engine over raw on the path (what the engine
// adds), and offscreen also raw over SDL's software geometry (our rasteriser
// against SDL's).
void BM_BusyFrameRatios(benchmark::State& state, Path path) {
    Fixture f(path);
    if (!f.renderer) {
        state.SkipWithError(f.why.c_str());
        return;
    }
    Clock::duration engine{}, raw{}, sdl{};
    for (auto _ : state) {
        timed(engine, [&f] { f.drawThroughEngine(); });
        timed(raw, [&f] { f.drawRaw(); });
        if (path == Path::Offscreen) timed(sdl, [&f] { f.drawThroughSdl(); });
    }
    state.counters["engine_over_raw"] = over(engine, raw);
    if (path == Path::Offscreen) state.counters["raw_over_sdl_software"] = over(raw, sdl);
}
BENCHMARK_CAPTURE(BM_BusyFrameRatios, Offscreen, Path::Offscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyFrameRatios, OpenGLWindow, Path::OpenGLWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyFrameRatios, SoftwareWindow, Path::SoftwareWindow)->Unit(benchmark::kMicrosecond);

} // namespace

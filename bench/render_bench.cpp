// Drawing a busy frame: 1,000 turned, scaled, tinted sprites through the
// engine's renderer (scene walk, transforms, batching) against the very
// same textured quads handed straight to SDL_RenderGeometry. Both draw into
// the same offscreen software target, so the pixels cost the same and the
// ratio is what the engine adds. Compare within one run only.
#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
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

struct Fixture {
    Fixture() {
        EngineConfig cfg;
        cfg.assetRoots = {CHORES_BENCH_ASSETS};
        Engine& e = Engine::create(std::move(cfg));
        e.setFrameSize(1024, 768);
        e.setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
        renderer = SdlRenderer::createOffscreen(1024, 768, SdlRenderer::Measure::Leave);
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
        renderer->draw(scene); // uploads the texture
        buildQuads();
    }
    ~Fixture() {
        scene->release();
        renderer.reset();
        Engine::destroy();
    }

    // The same quads the renderer draws, in drawing order, in output pixels.
    void buildQuads() {
        const AffineTransform toOutput{1.f, 0.f, 0.f, -1.f, 0.f, 768.f};
        for (Node* n : scene->children()) {
            const auto* s = static_cast<Sprite*>(n);
            const Texture* t = s->texture();
            texture = static_cast<SDL_Texture*>(t->rendererHandle);
            const AffineTransform m = toOutput.after(s->nodeToWorldTransform());
            const float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
            const Color3B c = s->displayedColor();
            const SDL_Color col{c.r, c.g, c.b, s->displayedOpacity()};
            const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
            const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) vertices.push_back({{p[k].x, p[k].y}, col, uv[k]});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
    }

    void drawThroughEngine() { renderer->draw(scene); }

    void drawStraight() {
        SDL_Renderer* r = renderer->sdlRenderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(r);
    }

    std::unique_ptr<SdlRenderer> renderer;
    Scene* scene = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

void BM_BusyFrameThroughEngine(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.drawThroughEngine();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameThroughEngine)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameStraightThroughSdl(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.drawStraight();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_BusyFrameStraightThroughSdl)->Unit(benchmark::kMicrosecond);

// Both ways in turn, each iteration, so the ratio comes from one stretch of
// the same machine's time: engine time over straight time.
void BM_BusyFrameEngineOverStraight(benchmark::State& state) {
    Fixture f;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, straight{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.drawThroughEngine();
        const auto t1 = Clock::now();
        f.drawStraight();
        const auto t2 = Clock::now();
        engine += t1 - t0;
        straight += t2 - t1;
    }
    const double e = std::chrono::duration<double>(engine).count();
    const double s = std::chrono::duration<double>(straight).count();
    state.counters["engine_over_straight"] = s > 0 ? e / s : 0.0;
}
BENCHMARK(BM_BusyFrameEngineOverStraight)->Unit(benchmark::kMicrosecond);

} // namespace

// tweenmark: the sprite-and-tween load. N sprites of 64 x 64 over a
// 1024 x 768 frame, each repeating an eased move, turn and scale through the
// engine's actions and scene graph, one pixel read back each frame so the
// drawing is really done. Two targets:
//   OpenGL     SDL's "opengl" render driver in a real window (under Xvfb the
//              GPU is llvmpipe); skipped with a message without a display;
//   Offscreen  our own rasteriser into memory.
// The time is a whole frame (actions, scene walk, drawing, read-back). The
// counters split it: engine_share is the engine's own part of the frame
// (actions, and the scene walk that builds what the backend is handed, timed
// again into a painter that draws nothing) over the whole frame.
#include "engine/actions/Ease.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/Painter.h"
#include "engine/render/backends/SdlRenderer.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

constexpr int kW = 1024, kH = 768;
constexpr int kSide = 64; // sprite image, pixels

// A ball with a soft rim and a stripe, so turns show and edges blend.
std::vector<std::uint8_t> ballPixels() {
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    const float r = kSide * 0.5f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            std::uint8_t* p = &rgba[(y * kSide + x) * 4];
            const bool stripe = std::fabs(dy) < 6.f;
            p[0] = stripe ? 255 : static_cast<std::uint8_t>(80 + x * 2);
            p[1] = stripe ? 255 : static_cast<std::uint8_t>(200 - y * 2);
            p[2] = stripe ? 255 : 90;
            p[3] = static_cast<std::uint8_t>(edge * 255.f + 0.5f);
        }
    return rgba;
}

// Draws nothing: the batch it is handed has already been built.
class IdlePainter final : public Painter {
    struct Image final : PaintImage {};

  public:
    std::unique_ptr<PaintImage> makeImage(const std::uint8_t*, int, int, std::size_t) override {
        return std::make_unique<Image>();
    }
    void paint(int, int, const PaintBatch&) override {}
};

// The same scene for every target and N: the k-th sprite's spot, pace and
// reach come from k alone.
Scene* tweenScene(int sprites) {
    Engine& e = Engine::get();
    Texture* ball = e.textures().addDecoded("tweenmark_ball", kSide, kSide, ballPixels());
    auto* scene = Scene::create();
    std::uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int k = 0; k < sprites; ++k) {
        Sprite* s = Sprite::createWithTexture(ball);
        s->setPosition(next(32.f, kW - 32.f), next(32.f, kH - 32.f));
        s->setRotation(next(0.f, 360.f));
        scene->addChild(s);
        const double t = next(0.6f, 1.4f); // seconds each way
        const Vec2 reach{next(-80.f, 80.f), next(-60.f, 60.f)};
        const float turn = next(-180.f, 180.f);
        auto there = Spawn::create({EaseOut::create(MoveBy::create(t, reach), 2.f),
                                    EaseOut::create(RotateBy::create(t, turn), 2.f),
                                    EaseOut::create(ScaleTo::create(t, 1.25f), 2.f)});
        auto back = Spawn::create({EaseIn::create(MoveBy::create(t, {-reach.x, -reach.y}), 2.f),
                                   EaseIn::create(RotateBy::create(t, turn), 2.f),
                                   EaseIn::create(ScaleTo::create(t, 0.75f), 2.f)});
        s->runAction(RepeatForever::create(Sequence::create({there, back})));
    }
    return scene;
}

enum class Target { OpenGL, Offscreen };

// The target, or null with the reason in `why`.
std::unique_ptr<SdlRenderer> makeTarget(Target target, std::string& why) {
    if (target == Target::Offscreen) return SdlRenderer::createOffscreen(kW, kH, SdlRenderer::Measure::Leave);
    // The work of a frame, not the wait for the display's refresh.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    auto r = SdlRenderer::createWindow("tweenmark", kW, kH, 0, &why, SdlRenderer::Measure::Leave);
    if (!r || !r->onScreen()) {
        why = "needs a display (run it under xvfb-run)" + (r ? std::string() : ": " + why);
        return nullptr;
    }
    if (r->driverName() != "opengl" || r->outputWidth() != kW || r->outputHeight() != kH) {
        why = "SDL gave a " + std::to_string(r->outputWidth()) + " x " + std::to_string(r->outputHeight()) +
              " " + r->driverName() + " window, not opengl";
        return nullptr;
    }
    return r;
}

void tweenmark(benchmark::State& state, Target target) {
    const int sprites = static_cast<int>(state.range(0));
    EngineConfig cfg;
    Engine& e = Engine::create(std::move(cfg));
    e.setFrameSize(kW, kH);
    e.setDesignResolution(kW, kH, ResolutionPolicy::ExactFit);
    std::string why;
    std::unique_ptr<SdlRenderer> renderer = makeTarget(target, why);
    if (!renderer) {
        Engine::destroy();
        state.SkipWithError(why.c_str());
        return;
    }
    auto idle = SdlRenderer::createWithPainter(std::make_unique<IdlePainter>(), kW, kH);
    e.runWithScene(tweenScene(sprites));
    // Uploads and the first steps out of the way.
    for (int i = 0; i < 3; ++i) {
        e.frame();
        renderer->draw(e.runningScene());
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration actions{}, walk{}, frame{};
    std::uint64_t lit = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.frame(); // no renderer attached: scene change, input, actions
        const auto t1 = Clock::now();
        renderer->draw(e.runningScene());
        const SdlRenderer::Pixel p = renderer->readPixel(kW / 2, kH / 2);
        const auto t2 = Clock::now();
        idle->draw(e.runningScene());
        const auto t3 = Clock::now();
        lit += p.r + p.g + p.b;
        actions += t1 - t0;
        frame += t2 - t0;
        walk += t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    benchmark::DoNotOptimize(lit);
    const double n = static_cast<double>(state.iterations());
    const auto ms = [n](Clock::duration d) {
        return n > 0 ? std::chrono::duration<double, std::milli>(d).count() / n : 0.0;
    };
    state.counters["actions_ms"] = ms(actions);
    state.counters["walk_ms"] = ms(walk);
    state.counters["engine_share"] = ms(frame) > 0 ? (ms(actions) + ms(walk)) / ms(frame) : 0.0;
    state.counters["sprites"] = sprites;
    idle.reset();
    renderer.reset();
    Engine::destroy();
}

void BM_TweenmarkOpenGL(benchmark::State& state) {
    tweenmark(state, Target::OpenGL);
}
void BM_TweenmarkOffscreen(benchmark::State& state) {
    tweenmark(state, Target::Offscreen);
}
// The engine's own frame alone, no drawing: with `cold` set, 64 MiB are
// swept between frames as a rasteriser would, so the actions start from
// memory rather than the cache.
void BM_TweenmarkActions(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    EngineConfig cfg;
    Engine& e = Engine::create(std::move(cfg));
    e.setFrameSize(kW, kH);
    e.setDesignResolution(kW, kH, ResolutionPolicy::ExactFit);
    e.runWithScene(tweenScene(sprites));
    for (int i = 0; i < 3; ++i) e.frame();
    std::vector<std::uint8_t> sweep(cold ? 64u << 20 : 0);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (std::size_t i = 0; i < sweep.size(); i += 64) sum += ++sweep[i];
            state.ResumeTiming();
        }
        e.frame();
    }
    benchmark::DoNotOptimize(sum);
    Engine::destroy();
}
BENCHMARK(BM_TweenmarkActions)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenmarkOpenGL)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenmarkOffscreen)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

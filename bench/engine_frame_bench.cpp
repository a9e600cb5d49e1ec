// Cost of one engine frame under load: 1,000 sprites each running a looping
// sequence of eased actions, and 50 particle emitters. Compare the two
// within one run; absolute times depend on the machine.
#include "engine/actions/ActionManager.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace eng;

// Each case calls this first and ends with Engine::destroy(), so no case inherits another's scene
// or actions. Frame and design sizes match, so ExactFit scales nothing.
void startEngine() {
    EngineConfig cfg;
    cfg.assetRoots = {CHORES_BENCH_ASSETS};
    Engine& e = Engine::create(std::move(cfg));
    e.setFrameSize(1024, 768);
    e.setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
}

// Scene builder shared by the cases: n sprites with looping eased motion.
Scene* busyScene(int sprites) {
    auto* scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        auto* s = Sprite::create("bench_sprite.png");
        // Forty columns 25 apart, rows 30 apart: sprite 85 lands in column 5, row 2, at (125, 60).
        // With 1,000 sprites the last is at (975, 720), still inside the 1024 x 768 design.
        const float x = static_cast<float>(i % 40) * 25.f;
        const float y = static_cast<float>(i / 40) * 30.f;
        s->setPosition(x, y);
        // Neighbours get different z orders, 0 to 6, so drawing order differs from the order of
        // adding.
        scene->addChild(s, i % 7);
        // One pass lasts 0.7 + 0.3 + 0.5 + 0.2 = 1.7 s, as the spawned pair runs together. It ends
        // back at (x, y) and scale 1, so sprites never drift however many frames are timed; only
        // the rotation adds up, 90 degrees a pass.
        s->runAction(RepeatForever::create(Sequence::create({
            EaseBackOut::create(MoveTo::create(0.7, {x + 40.f, y + 10.f})),
            Spawn::create({EaseIn::create(ScaleTo::create(0.3, 1.4f), 2.f), RotateBy::create(0.3, 90.f)}),
            EaseBounceOut::create(MoveTo::create(0.5, {x, y})),
            EaseOut::create(ScaleTo::create(0.2, 1.f), 2.f),
        })));
    }
    return scene;
}

void BM_FrameWith1000EasedSprites(benchmark::State& state) {
    startEngine();
    Engine& e = Engine::get();
    e.runWithScene(busyScene(1000));
    // Keeps the first frames' one-off work out of the timing.
    e.frames(2);
    for (auto _ : state) e.frame();
    // Read before destroy(), which leaves `e` dangling.
    state.counters["actions"] = static_cast<double>(e.actionManager().size());
    Engine::destroy();
}
BENCHMARK(BM_FrameWith1000EasedSprites);

void BM_FrameWith50Emitters(benchmark::State& state) {
    startEngine();
    Engine& e = Engine::get();
    auto* scene = Scene::create();
    for (int i = 0; i < 50; ++i) {
        auto* p = ParticleSystem::create("bench_burst.plist");
        // Spread from x = 0 to 980 at mid-height.
        p->setPosition(static_cast<float>(20 * i), 384.f);
        scene->addChild(p);
    }
    e.runWithScene(scene);
    e.frames(120); // let the pools fill
    for (auto _ : state) e.frame();
    Engine::destroy();
}
BENCHMARK(BM_FrameWith50Emitters);

// The baseline: what a frame costs with an empty scene, to set against the loaded cases.
void BM_EmptyFrame(benchmark::State& state) {
    startEngine();
    Engine& e = Engine::get();
    e.runWithScene(Scene::create());
    e.frames(2);
    for (auto _ : state) e.frame();
    Engine::destroy();
}
BENCHMARK(BM_EmptyFrame);

} // namespace

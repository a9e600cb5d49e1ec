// Tap to sound: from the moment a finger's release reaches the engine to the
// moment the mixer finishes the first output buffer that carries the
// button's click. Everything on the way is the real thing: the engine's
// queue (a touch waits for the next frame), a menu button whose callback
// plays "button.m4a" from the generated pack as every button of the game
// does, the audio engine, and the SDL device with its own mixer, pulled by
// SDL's output thread. SDL plays to its "dummy" driver unless
// SDL_AUDIODRIVER names another (e.g. "disk"); the driver's own delay after
// the buffer is not counted.
//
// The game thread is paced like the player's: one frame every 1/60 s of wall
// time. Each tap releases at a different point within a frame (spread evenly
// over the frame by a golden-ratio sequence), so the median covers the whole
// wait for the next frame. Every tap gets a fresh engine and device, so each
// is the first play of the click on that device; the device then runs for a
// random while before the tap, so where the output stands in its buffer
// when the click is played does not follow the frame's phase.
//
// The cases, compared within one run:
//   old_1024_first_play       the old set-up: 1024-frame buffers asked for,
//                             the click decoded when it is first played
//   first_play                buffers as small as the device takes, no preload
//   preloaded                 as the player runs: the pack's effects preloaded
//                             when it loads the pack, done before the tap
//   tap_during_preload        the tap comes while the pack is still decoding:
//                             the click goes ahead of the rest
//
// Counters (milliseconds unless named): median and worst tap to sound over
// the run's taps, the median of tap to the play call (the frame wait alone)
// the buffer size the device gave, in frames, and the share of taps played
// while some effect was still decoding (during_decode). Report with
// --benchmark_repetitions=5: the "max" statistic of worst_ms is the worst of
// all taps.
//
// BM_PreloadPack decodes the pack's effects as the player does at start-up
// and reports what they hold: MB kept (mono sources kept as one channel)
// against MB as the decoder hands them over (stereo floats).
#include "engine/audio/AudioEngine.h"
#include "engine/audio/PackEffects.h"
#include "engine/audio/backends/SdlAudioDevice.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/resources/AssetPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kTaps = 40;
constexpr auto kFrame =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
// Much longer than any buffer: a tap not heard by then is a failure.
constexpr auto kGiveUp = std::chrono::milliseconds(500);
constexpr Vec2 kButton{512.f, 384.f}; // view pixels; the frame is the design frame
// Longer than two of the largest buffers any driver is asked for.
constexpr double kSettleMs = 50.0;

// Watches the mix on the audio thread: the time of the first buffer, after
// it is armed, with any sample that is not silence.
struct SoundProbe {
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> heardAt{0};

    static void tap(void* user, const float* out, size_t frames) {
        auto* self = static_cast<SoundProbe*>(user);
        if (!self->armed.load(std::memory_order_acquire)) return;
        if (std::none_of(out, out + frames * 2, [](float s) { return s != 0.f; })) return;
        self->heardAt.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
        self->armed.store(false, std::memory_order_release);
    }
};

enum class Preload { None, BeforeTap, DuringTap };

struct Setup {
    size_t smallestBuffer; // frames, first asked of the device
    Preload preload;
};

struct Taps {
    std::vector<double> toSound; // ms
    std::vector<double> toPlay;  // ms
    int beforePackDecoded = 0;   // clicks played while effects were still decoding
};

double worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
}

// A screen with one button in the middle that clicks as the game's do.
Scene* buttonScene(Clock::time_point* playedAt) {
    auto* item = MenuItemImage::create("bench_sprite.png", "bench_sprite.png", {}, [playedAt](MenuItem*) {
        *playedAt = Clock::now();
        Engine::get().audio().playEffect("button.m4a");
    });
    auto* menu = Menu::create({item});
    menu->setPosition(kButton.x, 768.f - kButton.y);
    auto* scene = Scene::create();
    scene->addChild(menu);
    return scene;
}

// One tap, released `phase` (0..1) of a frame after a frame started.
// Returns false when the device could not be opened or the click was
// never heard.
bool tapOnce(const Setup& setup, double phase, double settleMs, Taps& taps, benchmark::State& state) {
    auto owned = std::make_unique<SdlAudioDevice>(SdlAudioDevice::Output::Speakers, setup.smallestBuffer);
    SdlAudioDevice* device = owned.get();
    if (!device->hasOutput()) {
        state.SkipWithError("no SDL audio output (set SDL_AUDIODRIVER=dummy or disk)");
        return false;
    }
    SoundProbe probe;
    device->setMixTap(&SoundProbe::tap, &probe);

    EngineConfig cfg;
    cfg.audio = std::move(owned);
    cfg.assetRoots = {CHORES_ASSET_PACK, CHORES_BENCH_ASSETS};
    Engine& e = Engine::create(std::move(cfg));
    e.setFrameSize(1024, 768);
    e.setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    if (setup.preload != Preload::None) {
        e.audio().preloadEffects(PackEffects::inPack(CHORES_ASSET_PACK));
        if (setup.preload == Preload::BeforeTap) device->waitForDecoding();
    }
    Clock::time_point playedAt{};
    e.runWithScene(buttonScene(&playedAt));
    e.frame();
    if (setup.preload != Preload::DuringTap) std::this_thread::sleep_for(Millis(settleMs));
    e.touchDown(0, kButton.x, kButton.y);
    e.frame();
    Clock::time_point frameStart = Clock::now();

    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(kFrame * phase));
    probe.armed.store(true, std::memory_order_release);
    const Clock::time_point touched = Clock::now();
    e.touchUp(0, kButton.x, kButton.y);
    std::this_thread::sleep_until(frameStart + kFrame);
    e.frame();
    const size_t decodedAtPlay = device->decodedEffectBytes();

    bool heard = false;
    for (const auto until = Clock::now() + kGiveUp; Clock::now() < until;) {
        if (probe.heardAt.load(std::memory_order_acquire) != 0) {
            heard = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    device->setMixTap(nullptr, nullptr);
    state.counters["buffer_frames"] = static_cast<double>(device->bufferFrames());
    device->waitForDecoding();
    if (decodedAtPlay < device->decodedEffectBytes()) ++taps.beforePackDecoded;
    Engine::destroy();
    if (!heard || playedAt == Clock::time_point{}) {
        state.SkipWithError("the click was never mixed");
        return false;
    }
    const Clock::time_point heardAt{Clock::duration(probe.heardAt.load())};
    taps.toSound.push_back(Millis(heardAt - touched).count());
    taps.toPlay.push_back(Millis(playedAt - touched).count());
    state.SetIterationTime(std::chrono::duration<double>(heardAt - touched).count());
    return true;
}

void BM_TapToSound(benchmark::State& state, Setup setup) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // an explicit choice stays
    Taps taps;
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    std::mt19937 random(15);
    std::uniform_real_distribution<double> settle(0.0, kSettleMs);
    int i = 0;
    for (auto _ : state) {
        const double phase = std::fmod(golden * static_cast<double>(++i), 1.0);
        if (!tapOnce(setup, phase, settle(random), taps, state)) return;
    }
    state.counters["median_ms"] = median(taps.toSound);
    state.counters["worst_ms"] = worst(taps.toSound);
    state.counters["to_play_ms"] = median(taps.toPlay);
    state.counters["during_decode"] = static_cast<double>(taps.beforePackDecoded) /
                                      static_cast<double>(std::max<size_t>(1, taps.toPlay.size()));
}

#define TAP_CASE(name, ...)                                                                                  \
    BENCHMARK_CAPTURE(BM_TapToSound, name, Setup{__VA_ARGS__})                                               \
        ->Iterations(kTaps)                                                                                  \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->ComputeStatistics("max", worst)
TAP_CASE(old_1024_first_play, 1024, Preload::None);
TAP_CASE(first_play, SdlAudioDevice::kSmallestBufferFrames, Preload::None);
TAP_CASE(preloaded, SdlAudioDevice::kSmallestBufferFrames, Preload::BeforeTap);
TAP_CASE(tap_during_preload, SdlAudioDevice::kSmallestBufferFrames, Preload::DuringTap);

void BM_PreloadPack(benchmark::State& state) {
    AssetPaths paths;
    paths.setRoots({CHORES_ASSET_PACK});
    const std::vector<std::string> effects = PackEffects::inPack(CHORES_ASSET_PACK);
    if (effects.empty()) {
        state.SkipWithError("the pack lists no effects: build the assets target");
        return;
    }
    size_t kept = 0;
    for (auto _ : state) {
        SdlAudioDevice device(SdlAudioDevice::Output::Offline);
        for (const std::string& name : effects)
            if (auto path = paths.resolve(name)) device.preloadEffect(*path);
        device.waitForDecoding();
        kept = device.decodedEffectBytes();
    }
    size_t stereo = 0;
    for (const std::string& name : effects)
        if (auto path = paths.resolve(name)) stereo += Decoder::decodeFile(*path).size() * sizeof(float);
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["effects"] = static_cast<double>(effects.size());
    state.counters["kept_MB"] = static_cast<double>(kept) / kMB;
    state.counters["stereo_MB"] = static_cast<double>(stereo) / kMB;
}
BENCHMARK(BM_PreloadPack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

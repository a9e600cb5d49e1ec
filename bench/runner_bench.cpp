// The headless runner at 1024 x 768: screenshots of a busy screen (the
// shopping trip's level-complete panel, stars flying over the supermarket),
// and the whole shopping trip in-process, with its five pictures and without
// them. The trips report how many seconds of play they get through in a
// second of running (x_real_time). Compare within one run only.
#include "engine/platform/Engine.h"
#include "engine/render/backends/PngFile.h"
#include "engine/render/backends/SceneScreenshot.h"
#include "engine/render/backends/SdlRenderer.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace chores::sim;

// The trip's busiest picture.
constexpr const char* kBusyPicture = "trip-complete.png";

std::vector<ScriptCommand> tripCommands() {
    std::ifstream f(CHORES_TRIP_SCRIPT, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return parseScript(text.str()).commands;
}

// Seconds of play in a script: the frames each command runs (Script.h), at
// 60 a second.
double playedSeconds(const std::vector<ScriptCommand>& commands) {
    std::int64_t frames = 0;
    for (const ScriptCommand& c : commands) {
        if (c.op == ScriptCommand::Op::Frames) frames += c.frames;
        if (c.op == ScriptCommand::Op::Tap) frames += 1;
        if (c.op == ScriptCommand::Op::Drag) frames += c.frames + 1;
    }
    return static_cast<double>(frames) / 60.0;
}

// Each picture of a run, as the runner takes it: through the run's camera,
// into `folder`. `atBusy`, when given, is called at the busy picture instead
// (with the camera and the picture's path). Empty when the run went well,
// else what the runner said.
using AtBusy = std::function<bool(eng::SceneCamera&, const std::string&)>;
std::string runTrip(const std::vector<ScriptCommand>& commands, const std::string& folder,
                    AtBusy atBusy = {}) {
    setCameraMaker([&] {
        auto camera = std::make_shared<eng::SceneCamera>();
        return [camera, &folder, &atBusy](const std::string& file) {
            const std::string path = folder + "/" + file;
            return atBusy && file == kBusyPicture ? atBusy(*camera, path) : camera->shoot(path);
        };
    });
    std::ostringstream err;
    SimRunner runner(SimOptions{}, err);
    const int status = runner.run(commands);
    setCameraMaker(nullptr);
    if (status == kExitOk) return {};
    // The joystick and the articles need the generated art pack.
    return "the trip failed (is the art pack built?): " + err.str();
}

// The busy picture over and over through the run's camera, as the runner
// takes its later pictures of one scene.
void BM_ScreenshotBusyScreen(benchmark::State& state) {
    TempFolder folder("chores-bench");
    bool shot = false;
    const std::string failed =
        runTrip(tripCommands(), folder.path(), [&](eng::SceneCamera& camera, const std::string& path) {
            for (auto _ : state) shot = camera.shoot(path);
            return shot;
        });
    if (!failed.empty() || !shot) state.SkipWithError(failed.empty() ? "no busy picture" : failed.c_str());
}
BENCHMARK(BM_ScreenshotBusyScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a renderer of its own each time (the first picture of a
// scene): every image it draws is made again.
void BM_ScreenshotBusyScreenFreshRenderer(benchmark::State& state) {
    TempFolder folder("chores-bench");
    bool shot = false;
    const std::string failed =
        runTrip(tripCommands(), folder.path(), [&](eng::SceneCamera&, const std::string& path) {
            for (auto _ : state) shot = eng::writeSceneScreenshot(path);
            return shot;
        });
    if (!failed.empty() || !shot) state.SkipWithError(failed.empty() ? "no busy picture" : failed.c_str());
}
BENCHMARK(BM_ScreenshotBusyScreenFreshRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busy picture's parts: drawing it, and packing its pixels as a PNG.
void BM_ScreenshotBusyScreenParts(benchmark::State& state, bool draw) {
    TempFolder folder("chores-bench");
    bool done = false;
    const std::string failed =
        runTrip(tripCommands(), folder.path(), [&](eng::SceneCamera& camera, const std::string& path) {
            auto renderer = eng::SdlRenderer::createOffscreen(1024, 768, eng::SdlRenderer::Measure::Leave);
            eng::Scene* scene = eng::Engine::get().runningScene();
            renderer->draw(scene);
            std::vector<std::uint8_t> rgba;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) {
                    const eng::SdlRenderer::Pixel p = renderer->readPixel(x, y);
                    rgba.insert(rgba.end(), {p.r, p.g, p.b, 255});
                }
            for (auto _ : state) {
                if (draw) {
                    renderer->draw(scene);
                } else {
                    benchmark::DoNotOptimize(eng::encodeRgbaPng(1024, 768, rgba));
                }
            }
            done = true;
            return camera.shoot(path);
        });
    if (!failed.empty() || !done) state.SkipWithError(failed.empty() ? "no busy picture" : failed.c_str());
}
BENCHMARK_CAPTURE(BM_ScreenshotBusyScreenParts, Draw, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ScreenshotBusyScreenParts, EncodePng, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void tripBenchmark(benchmark::State& state, bool pictures) {
    std::vector<ScriptCommand> commands = tripCommands();
    if (!pictures)
        std::erase_if(commands, [](const ScriptCommand& c) { return c.op == ScriptCommand::Op::Screenshot; });
    TempFolder folder("chores-bench");
    for (auto _ : state) {
        if (const std::string failed = runTrip(commands, folder.path()); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
    }
    // Rated by the wall clock: seconds of play per second of running.
    state.counters["x_real_time"] =
        benchmark::Counter(playedSeconds(commands), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TripWithPictures(benchmark::State& state) {
    tripBenchmark(state, true);
}
BENCHMARK(BM_TripWithPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TripWithoutPictures(benchmark::State& state) {
    tripBenchmark(state, false);
}
BENCHMARK(BM_TripWithoutPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

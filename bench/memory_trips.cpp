// Peak resident memory of the desktop player over many trips through the
// whole game. The player's own stack, built the way a recorded session
// builds it (chores --record): an SDL window with whatever renderer SDL
// picks, SDL's audio output with our mixer and every effect of the pack
// decoded ahead, the generated pack and its manifest's sizes, a clock fixed
// at the seed. Only the input differs: the
// trips are scripts/sim/game.script played frame by frame, as the runner
// plays it (hosts/sim/GameDriver.h), instead of a mouse, so every frame
// is drawn and nothing is left to wall time.
//
// A trip is the whole script (home, the shopping trip, recycling, fruit
// cutting, cleaning to its panel) and then the cleaning panel's home
// button. Before each trip after the first the game's random sources go
// back to where the first trip found them, so every trip deals the same
// levels and the script's touches land on the same things; a trip that does
// not pass through all four levels stops the run (a figure for a trip that
// went wrong would be a figure for something else).
//
//   memory_trips [--trips N] [--report 1,10,40] [--seed N] [--draw-every N] [--by-screen]
//
// Every frame is drawn, as the player draws them, unless --draw-every asks
// for one in N (a quicker run; an image shown for fewer frames may then
// never be uploaded). Prints the process's peak and current resident set
// (VmHWM, VmRSS) before the first frame and after each reported trip, and
// with --by-screen at every scene change of the first trip. Without a
// display (no DISPLAY, or SDL cannot open a window) it says so and exits 0:
// run it under xvfb-run, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/memory_trips
#include "engine/audio/AudioEngine.h"
#include "engine/audio/PackEffects.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/SdlRenderer.h"
#include "hosts/common/GameEntry.h"
#include "hosts/common/HostArgs.h"
#include "hosts/common/MallocPolicy.h"
#include "hosts/sim/GameDriver.h"
#include "hosts/sim/Script.h"
#include "hosts/sim/TraceWriter.h"

#ifdef CHORES_HAVE_SDL_AUDIO
#include "engine/audio/backends/SdlAudioDevice.h"
#else
#include "engine/audio/RecordingAudioDevice.h"
#endif

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using chores::sim::ScriptCommand;

// The cleaning panel's home button (the completion table's home place).
constexpr float kCleaningHomeX = 511, kCleaningHomeY = 177;
// The home screen appears in the frame after the tap; the script's first
// command waits for its play button from there.
constexpr int kFramesAfterHome = 2;

struct Options {
    int trips = 40;
    std::set<int> report{1, 10, 40};
    std::uint64_t seed = 1;
    int drawEvery = 1;     // frames per drawn frame
    bool byScreen = false; // the resident set at every scene change of the first trip
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--trips" && hasValue) {
            if (!chores::host::parseWhole(argv[++i], o.trips, 1, 100000)) return false;
        } else if (a == "--seed" && hasValue) {
            if (!chores::host::parseWhole<std::uint64_t>(argv[++i], o.seed, 0, 1ull << 62)) return false;
        } else if (a == "--draw-every" && hasValue) {
            if (!chores::host::parseWhole(argv[++i], o.drawEvery, 1, 100000)) return false;
        } else if (a == "--by-screen") {
            o.byScreen = true;
        } else if (a == "--report" && hasValue) {
            o.report.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                int n = 0;
                if (!chores::host::parseWhole(item, n, 1, 100000)) return false;
                o.report.insert(n);
            }
        } else {
            return false;
        }
    }
    return true;
}

// Kilobytes of a "VmHWM:" style line of /proc/self/status; 0 when unknown.
long statusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
    return 0;
}

double mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

// The names of the scenes a trip starts, in order.
class SceneLog final : public eng::EngineObserver {
  public:
    void sceneStarted(eng::Scene* scene) override {
        names.push_back(chores::sim::screenName(scene));
        if (say)
            std::printf("  %-14s starts: peak %6.1f MB, resident %6.1f MB\n", names.back().c_str(),
                        mb(statusKb("VmHWM:")), mb(statusKb("VmRSS:")));
    }
    std::vector<std::string> names;
    bool say = false;
};

// Draws one frame in `every`: a quicker run that still uploads every image
// shown for longer than that many frames.
class SomeFrames final : public eng::Renderer {
  public:
    SomeFrames(eng::Renderer& target, int every) : target_(target), every_(every) {}
    void draw(eng::Scene* scene) override {
        if (++count_ % every_ == 0) target_.draw(scene);
    }
    void restoreGraphics() override { target_.restoreGraphics(); }

  private:
    eng::Renderer& target_;
    int every_;
    long count_ = 0;
};

class Host final : public chores::host::HostCalls {
  public:
    bool callStatic(const char*, const char*, const char*) override { return true; }
};

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every random source as a fresh engine with `seed` and the player have it.
void reseed(eng::Engine& e, std::uint64_t seed) {
    e.random().seed(seed);
    e.effectsRandom().seed(seed ^ 0x9e3779b97f4a7c15ULL);
    e.platformRandom().seed(static_cast<std::uint32_t>(seed));
}

} // namespace

int main(int argc, char** argv) {
    chores::host::mapLargeBlocksApart(); // as the player's main does
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::cerr << "usage: memory_trips [--trips N] [--report 1,10,40] [--seed N] [--draw-every N] "
                     "[--by-screen]\n";
        return 2;
    }
    const chores::sim::ScriptParse script = chores::sim::parseScript(readFile(CHORES_GAME_SCRIPT));
    if (!script.ok() || script.commands.empty()) {
        std::cerr << "memory_trips: " CHORES_GAME_SCRIPT ": " << script.error << "\n";
        return 2;
    }
    // The dummy driver pulls the mix as a card would, as in CI's player runs.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cout << "memory_trips: skipped: no display (" << SDL_GetError() << "); run under xvfb-run\n";
        return 0;
    }
    std::string error;
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createWindow(
        "memory_trips", 1024, 768, 0, &error, eng::SdlRenderer::Measure::Leave);
    if (!renderer) {
        std::cout << "memory_trips: skipped: " << error << "\n";
        SDL_Quit();
        return 0;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(renderer->window()), &info);

    std::error_code ec;
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path(ec) / ("memory-trips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(settings, ec);

    eng::EngineConfig cfg;
#ifdef CHORES_HAVE_SDL_AUDIO
    cfg.audio = std::make_unique<eng::SdlAudioDevice>();
#else
    cfg.audio = std::make_unique<eng::RecordingAudioDevice>();
#endif
    cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(o.seed));
    cfg.settingsPath = (settings / "settings.xml").string();
    cfg.assetRoots = chores::host::assetRoots({}, CHORES_ASSET_PACK);
    cfg.imageSizes = eng::ImageSizes::inPack(CHORES_ASSET_PACK);
    cfg.seed = o.seed;
    chores::sim::GameDriver driver;
    eng::Engine& engine = driver.launch(std::move(cfg));
    // As the player does once the engine is up: no tap waits for a decode.
    engine.audio().preloadEffects(eng::PackEffects::inPack(CHORES_ASSET_PACK));
    SomeFrames drawn(*renderer, o.drawEvery);
    engine.setRenderer(&drawn);
    SceneLog scenes;
    engine.setObserver(&scenes);

    driver.setEntry(chores::host::makeGameEntry({}, std::make_shared<Host>()));
    driver.setSurface(renderer->outputWidth(), renderer->outputHeight());
    driver.start();

    std::cout << "memory_trips: the desktop player's stack, " << renderer->outputWidth() << " x "
              << renderer->outputHeight() << ", SDL renderer \"" << (info.name ? info.name : "?") << "\""
              << (renderer->rasterises() ? " (frames rasterised by us)" : "") << ", audio driver \""
              << (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") << "\", drawing "
              << (o.drawEvery == 1 ? std::string("every frame")
                                   : "one frame in " + std::to_string(o.drawEvery))
              << "\n";
    std::cout << "before the first frame: peak " << mb(statusKb("VmHWM:")) << " MB\n";

    const std::vector<std::string> expected{"LevelScreen",  "MarketScene",   "RecycleArea",
                                            "FruitCutting", "CleanningView", "HelloWorld"};
    ScriptCommand home;
    home.op = ScriptCommand::Op::Tap;
    home.x1 = kCleaningHomeX;
    home.y1 = kCleaningHomeY;
    int status = 0;
    for (int trip = 1; trip <= o.trips; ++trip) {
        if (trip > 1) reseed(engine, o.seed);
        scenes.names.clear();
        scenes.say = o.byScreen && trip == 1;
        // Pictures and dumps are not part of a trip: only input is played.
        for (const ScriptCommand& c : script.commands) driver.play(c);
        driver.play(home);
        engine.frames(kFramesAfterHome);
        std::vector<std::string> seen = scenes.names;
        if (!seen.empty() && seen.front() == "HelloWorld") seen.erase(seen.begin());
        if (seen != expected) {
            std::string shown;
            for (const std::string& s : scenes.names) shown += " " + s;
            std::cerr << "memory_trips: trip " << trip
                      << " did not go through the whole game; scenes:" << shown << "\n";
            status = 1;
            break;
        }
        if (o.report.count(trip)) {
            std::printf("after %3d trip%s: peak %6.1f MB, resident %6.1f MB\n", trip, trip == 1 ? " " : "s",
                        mb(statusKb("VmHWM:")), mb(statusKb("VmRSS:")));
            std::fflush(stdout);
        }
    }
    engine.setObserver(nullptr);
    engine.setRenderer(nullptr);
    driver.end();
    renderer.reset();
    SDL_Quit();
    std::filesystem::remove_all(settings, ec);
    return status;
}

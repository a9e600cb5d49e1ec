#include "hosts/desktop/Player.h"
#include "hosts/common/HostArgs.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/PackEffects.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/SdlRenderer.h"
#include "hosts/common/GameEntry.h"
#include "hosts/desktop/DeferredPresenter.h"
#include "hosts/desktop/DesktopHostCalls.h"
#include "hosts/desktop/EventRouter.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/PlayerOptions.h"
#include "hosts/desktop/SessionRecorder.h"
#include "hosts/desktop/StderrCatcher.h"

#ifdef CHORES_HAVE_SDL_AUDIO
#include "engine/audio/backends/SdlAudioDevice.h"
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <system_error>

#ifndef CHORES_ASSET_PACK
#define CHORES_ASSET_PACK ""
#endif
#ifndef CHORES_BUILD_FOLDER
#define CHORES_BUILD_FOLDER "build/release"
#define CHORES_REPO_FROM_BUILD "../.."
#endif

namespace chores::desktop {

namespace {

constexpr const char* kTitle = "Supermarket Chores";

// The art folder over the pack, and the sizes the pack's manifest gives.
// Returns the pack folder.
std::string useAssets(eng::EngineConfig& cfg, const PlayerOptions& o) {
    const std::string pack = host::packFolder(o.packDir, CHORES_ASSET_PACK);
    cfg.assetRoots = host::assetRoots(o.assetsDir, pack);
    cfg.imageSizes = eng::ImageSizes::inPack(pack);
    return pack;
}

// A recorded session starts from a fresh settings file, as every runner
// replay does; the folder goes when the session ends.
struct FreshSettings {
    FreshSettings() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "chores-record-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) folder = pattern;
    }
    ~FreshSettings() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

std::string userSettingsPath() {
    char* dir = SDL_GetPrefPath("SupermarketChores", "chores");
    if (!dir) return {};
    std::string path = std::string(dir) + "settings.xml";
    SDL_free(dir);
    return path;
}

std::unique_ptr<eng::AudioDevice> makeAudio() {
#ifdef CHORES_HAVE_SDL_AUDIO
    return std::make_unique<eng::SdlAudioDevice>();
#else
    return std::make_unique<eng::RecordingAudioDevice>();
#endif
}

std::string replayLine(const PlayerOptions& o, std::uint64_t seed, int w, int h, const std::string& file) {
    std::string s = "chores-sim --seed " + std::to_string(seed) + " --size " + std::to_string(w) + "x" +
                    std::to_string(h);
    if (!o.startClass.empty()) s += " --start " + o.startClass;
    if (!o.assetsDir.empty()) s += " --assets " + o.assetsDir;
    if (!o.packDir.empty()) s += " --pack " + o.packDir;
    return s + " " + file;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

struct SdlGuard {
    ~SdlGuard() { SDL_Quit(); }
};

void toStderr(std::string_view line) {
    std::cerr << line << "\n";
}

// Runs `open` (SDL opening the display, a window or the sound card) with what
// the system libraries underneath print caught: the player says what went
// wrong in one line of its own. The engine's log lines from meanwhile still
// go out; the libraries' own text only with --verbose.
template <class Open> auto quietly(bool verbose, Open open) {
    std::vector<std::string> logged;
    eng::setLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
    StderrCatcher catcher;
    auto result = open();
    const std::string chatter = catcher.release();
    eng::setLogSink(toStderr);
    if (verbose) std::cerr << chatter;
    for (const std::string& line : logged) toStderr(line);
    return result;
}

// The screen classes the game offers, asked before any window or sound card
// opens, so a mistyped --start is reported even where neither can. The
// game's entry wants an engine: a bare one stands in for the question.
std::vector<std::string> gameScreenClasses() {
    struct BareEngine {
        BareEngine() { eng::Engine::create(); }
        ~BareEngine() { eng::Engine::destroy(); }
    } engine;
    const std::unique_ptr<host::GameEntry> entry = host::makeGameEntry({}, nullptr);
    return entry ? entry->screenClasses() : std::vector<std::string>{};
}

bool unset(const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
}

// Why there is no window, in the user's terms where we can tell.
std::string noDisplayReason(const std::string& sdlSays) {
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return sdlSays;
}

} // namespace

std::string noDisplayMessage(const std::string& reason) {
    // A command to paste in the repository: the runner may not be built yet
    // (play.sh builds only the player), and the demo's dumps land in the
    // folder it runs in, so it runs in the build folder.
    const std::string folder = CHORES_BUILD_FOLDER;
    return "chores: no display to open a window on (" + reason +
           "); to play the engine demo headless instead, in the repository: cmake --build " + folder +
           " --target chores-sim && (cd " + folder +
           " && ./chores-sim --start DemoScene --trace /dev/stdout " CHORES_REPO_FROM_BUILD
           "/scripts/sim/demo.script)";
}

int playerMain(const std::vector<std::string>& args) {
    const PlayerOptionsParse parsed = parsePlayerOptions(args);
    if (!parsed.ok()) {
        std::cerr << "chores: " << parsed.error << "\n" << playerUsage();
        return kExitBadInput;
    }
    const PlayerOptions& o = parsed.options;
    if (o.help) {
        std::cout << playerHelp();
        return kExitOk;
    }
    if (const std::string bad = host::assetFolderError(o.assetsDir, o.packDir); !bad.empty()) {
        std::cerr << "chores: " << bad << "\n";
        return kExitBadInput;
    }
    eng::setVerbose(o.verbose);
    eng::setLogSink(toStderr);
    if (!o.startClass.empty()) {
        const std::vector<std::string> known = gameScreenClasses();
        if (std::find(known.begin(), known.end(), o.startClass) == known.end()) {
            std::cerr << "chores: --start: unknown screen class '" << o.startClass
                      << "'; known classes: " << joined(known) << "\n";
            return kExitBadInput;
        }
    }

    // The mouse is touch 0 and fingers are touches 1..: neither may also
    // pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlGuard sdl;
    if (quietly(o.verbose, [] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }) != 0) {
        std::cerr << noDisplayMessage(noDisplayReason(SDL_GetError())) << "\n";
        return kExitNoDisplay;
    }
    // With no display SDL falls back on a driver that shows nothing. Only a
    // user who asked for one by name (SDL_VIDEODRIVER, e.g. for a headless
    // check of the player itself) gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        std::cerr << noDisplayMessage(noDisplayReason("SDL found only its '" + driver + "' video driver"))
                  << "\n";
        return kExitNoDisplay;
    }

    const bool recording = !o.recordFile.empty();
    const std::uint64_t seed =
        o.seed ? *o.seed
               : static_cast<std::uint64_t>(std::time(nullptr)) & std::numeric_limits<std::int64_t>::max();
    std::ofstream recordOut;
    if (recording) {
        recordOut.open(o.recordFile, std::ios::binary | std::ios::trunc);
        if (!recordOut) {
            std::cerr << "chores: --record: cannot write '" << o.recordFile << "'\n";
            return kExitBadInput;
        }
    }

    std::string error;
    // A recording keeps the runner's estimated label sizes: a replay must see
    // the very same scene, and the runner never opens a font to measure.
    std::unique_ptr<eng::SdlRenderer> renderer = quietly(o.verbose, [&] {
        return eng::SdlRenderer::createWindow(
            kTitle, o.width, o.height, o.fullscreen ? std::uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u,
            &error, recording ? eng::SdlRenderer::Measure::Leave : eng::SdlRenderer::Measure::Install);
    });
    if (!renderer) {
        std::cerr << noDisplayMessage(error) << "\n";
        return kExitNoDisplay;
    }
    // The frame the game starts with: the window's pixels.
    const int frameW = renderer->outputWidth();
    const int frameH = renderer->outputHeight();

    FreshSettings fresh;
    eng::EngineConfig cfg;
    // With no sound card the device says "playing silently" in one line.
    cfg.audio = quietly(o.verbose, makeAudio);
    if (recording) {
        // The runner's clock reads the seed; a recording must see the same.
        cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(seed));
        if (!fresh.folder.empty()) cfg.settingsPath = fresh.folder + "/settings.xml";
    } else {
        cfg.settingsPath = userSettingsPath();
    }
    const std::string pack = useAssets(cfg, o);
    cfg.seed = seed;
    struct EngineGuard {
        ~EngineGuard() { eng::Engine::destroy(); }
    } engineGuard;
    eng::Engine& engine = eng::Engine::create(std::move(cfg));
    engine.platformRandom().seed(static_cast<std::uint32_t>(seed));
    // Every effect of the pack is decoded on the sound device's loader
    // thread from now on, so no tap waits for a decode.
    engine.audio().preloadEffects(eng::PackEffects::inPack(pack));
    DeferredPresenter presenter(*renderer);
    engine.setRenderer(&presenter);

    host::LaunchOptions launch;
    launch.startClass = o.startClass;
    std::unique_ptr<host::GameEntry> entry =
        host::makeGameEntry(launch, std::make_shared<DesktopHostCalls>());
    if (!entry) {
        std::cerr << "chores: the game has no entry point\n";
        return kExitBadInput;
    }

    std::unique_ptr<SessionRecorder> recorder;
    if (recording) {
        recorder = std::make_unique<SessionRecorder>(
            recordOut, "A session recorded by the desktop player. Replay it with:\n  " +
                           replayLine(o, seed, frameW, frameH, o.recordFile));
    }
    entry->nativeStart(frameW, frameH);
    EventRouter router(engine, *entry, frameW, frameH, recorder.get());
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer->window(), &w, &h);
        router.setWindowSize(w, h);
    }

    const std::uint64_t shotFrame =
        o.screenshotAfter >= 0 ? std::max<std::uint64_t>(1, std::llround(o.screenshotAfter * 60.0)) : 0;
    FramePacer pacer;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int status = kExitOk;
    for (bool quit = false; !quit;) {
        bool redraw = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            const EventRouter::Outcome out = router.handle(e);
            if (out == EventRouter::Outcome::Quit) quit = true;
            if (out == EventRouter::Outcome::Redraw) redraw = true;
        }
        if (quit) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / ticks;
        last = now;
        if (router.inBackground()) {
            // No frame runs in the background; nothing is owed on return.
            pacer.reset();
            if (redraw) renderer->draw(engine.runningScene());
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const int due = pacer.advance(elapsed);
        for (int i = 0; i < due; ++i) engine.frame();
        if (presenter.takeStale() || redraw) renderer->draw(engine.runningScene());
        if (shotFrame && engine.frameCount() >= shotFrame) {
            if (renderer->writePng(o.screenshotFile)) {
                std::cerr << "chores: screenshot written to " << o.screenshotFile << "\n";
            } else {
                std::cerr << "chores: --screenshot-after: cannot write '" << o.screenshotFile << "'\n";
                status = kExitNoDisplay;
            }
            break;
        }
        if (due == 0) {
            // Sleep until the next frame, waking early for input.
            const int ms = static_cast<int>(pacer.untilNextFrame() * 1000.0);
            if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
        }
    }

    if (recorder) {
        recorder->finish(engine.frameCount());
        recordOut.close();
        if (!recorder->good() || recordOut.fail()) {
            std::cerr << "chores: --record: writing '" << o.recordFile << "' failed\n";
            if (status == kExitOk) status = kExitBadInput;
        } else {
            std::cerr << "chores: session recorded; replay with: "
                      << replayLine(o, seed, frameW, frameH, o.recordFile) << "\n";
        }
    }
    engine.setRenderer(nullptr);
    entry.reset();
    return status;
}

} // namespace chores::desktop

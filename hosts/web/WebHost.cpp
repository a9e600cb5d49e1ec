#include "hosts/web/WebHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/PackEffects.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"
#include "hosts/common/GameEntry.h"
#include "hosts/common/QuotedText.h"
#include "hosts/desktop/DeferredPresenter.h"
#include "hosts/desktop/EventRouter.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/sim/SimHostCalls.h"
#include "hosts/sim/TraceWriter.h"
#include "hosts/web/CanvasSurface.h"
#include "hosts/web/WebAudioDevice.h"
#include "hosts/web/WebStorage.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <limits>

extern "C" {
// web_library.js: the line over the canvas ("" hides it).
void chores_web_status(const char* text);
}

namespace chores::web {

namespace {

// Where the page's data package puts the generated pack (web/CMakeLists.txt).
constexpr const char* kPack = "/assets";
// The memory file system's home; WebStorage keeps the file between visits.
constexpr const char* kSettingsFile = "/home/web_user/chores/settings.xml";

WebHost* gHost = nullptr;

// Says on the console and over the canvas why the game cannot start.
bool cannotStart(const std::string& why) {
    std::cerr << "chores: " << why << "\n";
    chores_web_status(("The game cannot start here: " + why).c_str());
    return false;
}

// SDL's browser back end says what the desktop's says, except that the page
// leaving the screen is "hidden", and losing the keyboard focus (a click in
// the address bar) is no reason to stop the game. Returns false for events
// the router is not to see; rewrites visibility as minimise and restore.
bool asDesktopEvent(SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return true;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return false;
    case SDL_WINDOWEVENT_HIDDEN:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        return true;
    case SDL_WINDOWEVENT_SHOWN:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        return true;
    default:
        return true;
    }
}

std::uint64_t timeSeed() {
    return static_cast<std::uint64_t>(std::time(nullptr)) & std::numeric_limits<std::int64_t>::max();
}

} // namespace

// Declared in the order they are made; the page never ends them.
struct WebHost::Parts {
    std::unique_ptr<CanvasSurface> surface;
    std::unique_ptr<desktop::DeferredPresenter> presenter;
    std::unique_ptr<WebStorage> storage;
    std::unique_ptr<sim::TraceWriter> trace;
    std::unique_ptr<host::GameEntry> entry;
    std::unique_ptr<desktop::EventRouter> router;
    desktop::FramePacer pacer;
};

WebHost::WebHost(std::unique_ptr<Parts> parts) : p_(std::move(parts)) {}

bool WebHost::start(const std::vector<std::string>& args) {
    if (gHost) return true;
    // A bad address still plays: the game starts as if it had none.
    WebOptionsParse parsed = parseWebOptions(args);
    if (!parsed.ok()) {
        std::cerr << "chores: " << parsed.error << "; starting with none\n";
        parsed.options = {};
    }
    const WebOptions& o = parsed.options;
    if (o.help) std::cout << webHelp();
    eng::setVerbose(o.verbose);

    // The mouse is touch 0 and fingers are touches 1..: neither may also
    // pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return cannotStart(std::string("the page cannot be drawn on (") + SDL_GetError() + ")");
    auto p = std::make_unique<Parts>();
    std::string error;
    p->surface = CanvasSurface::open(error);
    if (!p->surface) return cannotStart("the page cannot be drawn on (" + error + "; is WebGL turned off?)");
    const int frameW = p->surface->outputWidth();
    const int frameH = p->surface->outputHeight();

    // Before the engine: the store reads the file when it is made.
    p->storage = std::make_unique<WebStorage>(kSettingsFile);
    const std::uint64_t seed = o.seed ? *o.seed : timeSeed();
    eng::EngineConfig cfg;
    cfg.audio = std::make_unique<WebAudioDevice>();
    cfg.settingsPath = p->storage->path();
    cfg.assetRoots = {kPack};
    cfg.imageSizes = eng::ImageSizes::inPack(kPack);
    cfg.seed = seed;
    eng::Engine& engine = eng::Engine::create(std::move(cfg));
    engine.platformRandom().seed(static_cast<std::uint32_t>(seed));
    // The browser decodes every effect of the pack from now on, so no tap
    // waits for a decode.
    engine.audio().preloadEffects(eng::PackEffects::inPack(kPack));
    p->presenter = std::make_unique<desktop::DeferredPresenter>(*p->surface);
    engine.setRenderer(p->presenter.get());

    p->trace = std::make_unique<sim::TraceWriter>(&std::cout);
    sim::TraceWriter& trace = *p->trace;
    auto calls = std::make_shared<sim::SimHostCalls>(true, [&trace](const char* m) { trace.host(m); });
    host::LaunchOptions launch;
    launch.startClass = o.startClass;
    p->entry = host::makeGameEntry(launch, calls);
    if (!p->entry) return cannotStart("the game has no entry point");
    trace.attach(engine);
    if (!o.startClass.empty()) {
        const std::vector<std::string> known = p->entry->screenClasses();
        if (std::find(known.begin(), known.end(), o.startClass) == known.end()) {
            eng::log("start: unknown screen class %s; the home screen instead",
                     host::quotedText(o.startClass).c_str());
            // The old entry lets go of the host calls before the new one
            // takes them.
            p->entry.reset();
            p->entry = host::makeGameEntry({}, calls);
        }
    }
    p->entry->nativeStart(frameW, frameH);
    p->router = std::make_unique<desktop::EventRouter>(engine, *p->entry, frameW, frameH);
    int w = 0, h = 0;
    SDL_GetWindowSize(p->surface->window(), &w, &h);
    p->router->setWindowSize(w, h);

    chores_web_status("");
    gHost = new WebHost(std::move(p));
    emscripten_request_animation_frame_loop(onAnimationFrame, gHost);
    return true;
}

void WebHost::back() {
    if (gHost) eng::Engine::get().backKey();
}

int WebHost::onAnimationFrame(double nowMs, void* user) {
    return static_cast<WebHost*>(user)->tick(nowMs) ? EM_TRUE : EM_FALSE;
}

bool WebHost::tick(double nowMs) {
    Parts& p = *p_;
    eng::Engine& engine = eng::Engine::get();
    bool redraw = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (asDesktopEvent(e) && p.router->handle(e) == desktop::EventRouter::Outcome::Redraw) redraw = true;
    }
    if (p.surface->takeRestored()) {
        // As a phone re-creating its surface: the game restores graphics.
        int w = 0, h = 0;
        SDL_GetWindowSize(p.surface->window(), &w, &h);
        p.router->setWindowSize(w, h);
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        p.router->handle(reset);
        redraw = true;
    }
    const double elapsed = lastMs_ < 0 ? 0 : (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    if (p.router->inBackground()) {
        // No frame runs in the background; nothing is owed on return.
        p.pacer.reset();
    } else {
        const int due = p.pacer.advance(elapsed);
        for (int i = 0; i < due; ++i) engine.frame();
    }
    if (p.presenter->takeStale() || redraw) p.surface->draw(engine.runningScene());
    p.storage->sync();
    return true;
}

} // namespace chores::web

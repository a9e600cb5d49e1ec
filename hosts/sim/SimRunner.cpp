#include "hosts/sim/SimRunner.h"
#include "hosts/common/HostArgs.h"

#include "hosts/common/DemoEntry.h"
#include "hosts/common/QuotedText.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/platform/Engine.h"
#include "game/app/Globals.h"
#include "hosts/sim/JsonReader.h"
#include "hosts/sim/SceneDump.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimHostCalls.h"
#include "hosts/sim/TempFolder.h"
#include "hosts/sim/TraceWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef CHORES_ASSET_PACK
#define CHORES_ASSET_PACK ""
#endif

namespace chores::sim {

namespace {

using Op = ScriptCommand::Op;
using host::kQuotedPathMost;
using host::quotedText;

// A file or folder name as messages show it.
std::string shownPath(const std::string& path) {
    return quotedText(path, kQuotedPathMost);
}

// The art folder over the pack, and the sizes the pack's manifest gives.
void useAssets(eng::EngineConfig& cfg, const SimOptions& o) {
    const std::string pack = host::packFolder(o.packDir, CHORES_ASSET_PACK);
    cfg.assetRoots = host::assetRoots(o.assetsDir, pack);
    cfg.imageSizes = eng::ImageSizes::inPack(pack);
}

// Tears the engine down however the run ends; the trace is unhooked first so
// the teardown itself traces nothing.
struct EngineGuard {
    ~EngineGuard() { eng::Engine::destroy(); }
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

// The game as the phone runs it, one launch after another: each launch is a
// cold start, a new engine with the run's fixed services over the same
// settings file, and the game's entry on it, started as the host starts it.
class Launcher {
  public:
    Launcher(const SimOptions& o, const EntryFactory& factory, std::string settingsPath,
             std::shared_ptr<SimHostCalls> hostCalls)
        : options_(o), factory_(factory), settingsPath_(std::move(settingsPath)),
          hostCalls_(std::move(hostCalls)) {}
    ~Launcher() { // the game and the camera before the engine they unhook from
        entry_.reset();
        camera_ = nullptr;
    }

    // A new engine that counts frames on from `framesBefore`, and the game's
    // entry on it (not started yet). False when the game has no entry.
    bool create(std::uint64_t framesBefore) {
        // As a new process has them, whatever an earlier launch (or an
        // earlier run in this process) left there.
        resetGlobals();
        eng::EngineConfig cfg;
        cfg.audio = std::make_unique<eng::RecordingAudioDevice>();
        // The clock reads the seed, so a game that seeds the platform generator
        // from the time draws the same numbers in every run.
        cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(options_.seed));
        cfg.settingsPath = settingsPath_;
        useAssets(cfg, options_);
        cfg.seed = options_.seed;
        cfg.framesBefore = framesBefore;
        eng::Engine::create(std::move(cfg)).platformRandom().seed(static_cast<std::uint32_t>(options_.seed));
        host::LaunchOptions launch;
        launch.startClass = options_.startClass;
        launch.charFlag = options_.charFlag;
        entry_ = factory_(launch, hostCalls_);
        // Made on each launch's engine, and gone before it, whatever it kept
        // of the engine's textures.
        camera_ = makeCamera();
        return entry_ != nullptr;
    }

    // The app's process ends, as the phone host ends a session: the game
    // goes, then the engine. Nothing is flushed on the way out, so the
    // settings file keeps what the game flushed itself.
    void end() {
        entry_.reset();
        camera_ = nullptr;
        eng::Engine::destroy();
    }

    eng::Engine& engine() const { return eng::Engine::get(); }
    host::GameEntry& entry() const { return *entry_; }
    const ScreenshotHook& camera() const { return camera_; }

  private:
    const SimOptions& options_;
    const EntryFactory& factory_;
    std::string settingsPath_;
    std::shared_ptr<SimHostCalls> hostCalls_;
    std::unique_ptr<host::GameEntry> entry_;
    ScreenshotHook camera_;
};

// Plays commands against a started game.
class Player {
  public:
    Player(Launcher& launcher, TraceWriter& trace, const SimOptions& o, std::ostream& err)
        : launcher_(launcher), trace_(trace), options_(o), err_(err) {}

    // Returns kExitOk, or the status the failing command ends the run with.
    int play(const ScriptCommand& c) {
        eng::Engine& engine = launcher_.engine();
        host::GameEntry& entry = launcher_.entry();
        switch (c.op) {
        case Op::Frames:
            frames(c.frames);
            break;
        case Op::Down:
            touch(&eng::Engine::touchDown, c.touchId, c.x1, c.y1);
            break;
        case Op::Move:
            touch(&eng::Engine::touchMove, c.touchId, c.x1, c.y1);
            break;
        case Op::Up:
            touch(&eng::Engine::touchUp, c.touchId, c.x1, c.y1);
            break;
        case Op::Cancel:
            touch(&eng::Engine::touchCancel, c.touchId, c.x1, c.y1);
            break;
        case Op::Tap:
            touch(&eng::Engine::touchDown, 0, c.x1, c.y1);
            engine.frame();
            touch(&eng::Engine::touchUp, 0, c.x1, c.y1);
            break;
        case Op::Drag:
            drag(c);
            break;
        case Op::Back:
            engine.backKey();
            break;
        case Op::Background:
            entry.enterBackground();
            background_ = true;
            break;
        case Op::Foreground:
            entry.enterForeground();
            background_ = false;
            break;
        case Op::Surface:
            entry.nativeStart(options_.width, options_.height);
            break;
        case Op::Dump:
            return dump(c);
        case Op::Screenshot:
            return screenshot(c);
        case Op::Relaunch:
            return relaunch();
        case Op::Expect:
            return expect(c);
        }
        return kExitOk;
    }

    // Starts the launch the launcher has made, as the host starts it, traced
    // from its first event: the run's first, and each relaunch.
    void launch() {
        trace_.attach(launcher_.engine());
        launcher_.entry().nativeStart(options_.width, options_.height);
        background_ = false;
    }

  private:
    using TouchFn = void (eng::Engine::*)(int, float, float);

    void frames(std::int64_t n) {
        eng::Engine& engine = launcher_.engine();
        for (std::int64_t i = 0; i < n; ++i) engine.frame();
    }

    // World point to the view of the --size frame, through the engine's own
    // conversion, so a tap lands where the engine will map it back.
    void touch(TouchFn fn, int id, float x, float y) {
        eng::Engine& engine = launcher_.engine();
        const eng::Vec2 v = engine.convertToUI({x, y});
        (engine.*fn)(id, v.x, v.y);
    }

    // The phone sends an app to the background before it ends it; then the
    // app starts again cold, and the trace goes on counting frames. The
    // teardown traces nothing.
    int relaunch() {
        if (!background_) launcher_.entry().enterBackground();
        trace_.relaunch();
        trace_.detach();
        const std::uint64_t frames = launcher_.engine().frameCount();
        launcher_.end();
        if (!launcher_.create(frames)) {
            err_ << "chores-sim: the game has no entry point\n";
            return kExitBadInput;
        }
        launch();
        return kExitOk;
    }

    int expect(const ScriptCommand& c) {
        eng::Engine& engine = launcher_.engine();
        const std::string text = dumpScene(engine);
        const std::optional<Json> dump = JsonReader::parse(text);
        const eng::SettingsStore& store = engine.settings();
        const auto settings = [&store](const std::string& key) -> std::optional<bool> {
            // A key never written reads as the fallback, whichever it is.
            const bool asFalse = store.getBool(key, false);
            if (asFalse != store.getBool(key, true)) return std::nullopt;
            return asFalse;
        };
        const std::optional<std::string> failure =
            dump ? checkExpectation(c.expect, *dump, text, settings) : "the scene dump is not JSON";
        if (!failure) return kExitOk;
        err_ << "line " << c.line << ": " << *failure << "\n";
        trace_.expectFailed(c.line, *failure);
        return kExitExpectFailed;
    }

    void drag(const ScriptCommand& c) {
        eng::Engine& engine = launcher_.engine();
        touch(&eng::Engine::touchDown, 0, c.x1, c.y1);
        engine.frame();
        const std::int64_t n = c.frames;
        for (std::int64_t i = 1; i <= n; ++i) {
            // The last step lands exactly on the end point, whatever rounding did.
            const double t = static_cast<double>(i) / static_cast<double>(n);
            const float x = i == n ? c.x2 : static_cast<float>(c.x1 + (c.x2 - c.x1) * t);
            const float y = i == n ? c.y2 : static_cast<float>(c.y1 + (c.y2 - c.y1) * t);
            touch(&eng::Engine::touchMove, 0, x, y);
            engine.frame();
        }
        touch(&eng::Engine::touchUp, 0, c.x2, c.y2);
    }

    int dump(const ScriptCommand& c) {
        std::ofstream f(c.file, std::ios::binary | std::ios::trunc);
        if (f) f << dumpScene(launcher_.engine()) << '\n';
        if (f) f.close();
        if (!f) {
            err_ << "line " << c.line << ": dump: cannot write " << shownPath(c.file) << "\n";
            return kExitBadInput;
        }
        return kExitOk;
    }

    int screenshot(const ScriptCommand& c) {
        const ScreenshotHook& camera = launcher_.camera();
        if (!camera) {
            err_ << "line " << c.line << ": screenshot: no renderer in this build\n";
            return kExitNoScreenshot;
        }
        if (!camera(c.file)) {
            err_ << "line " << c.line << ": screenshot: cannot write " << shownPath(c.file) << "\n";
            return kExitBadInput;
        }
        return kExitOk;
    }

    Launcher& launcher_;
    TraceWriter& trace_;
    const SimOptions& options_;
    std::ostream& err_;
    bool background_ = false; // the last of background / foreground was background
};

// The --settings file, when it cannot be one: a folder, something other
// than a file (the store renames its new file over it), a file that cannot
// be read (it would be replaced unread), or no folder to hold it. Empty
// when it will do.
std::string settingsFileError(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::exists(st)) {
        if (fs::is_directory(st)) return shownPath(path) + " is a folder, not a file";
        if (!fs::is_regular_file(st)) return shownPath(path) + " is not a regular file";
        if (!std::ifstream(path, std::ios::binary)) return "cannot read " + shownPath(path);
        return {};
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) return "no folder " + shownPath(folder.string());
    return {};
}

} // namespace

SimRunner::SimRunner(SimOptions options, std::ostream& err, EntryFactory factory)
    : options_(std::move(options)), err_(err), factory_(std::move(factory)) {
    if (!factory_) {
        // The game, or the engine demo on its own for renderer and runner checks.
        factory_ = [](const host::LaunchOptions& o, std::shared_ptr<host::HostCalls> h) {
            return o.startClass == "DemoScene" ? host::makeDemoEntry(o, std::move(h))
                                               : host::makeGameEntry(o, std::move(h));
        };
    }
}

int SimRunner::run(const std::vector<ScriptCommand>& commands) {
    if (const std::string bad = host::assetFolderError(options_.assetsDir, options_.packDir); !bad.empty()) {
        err_ << "chores-sim: " << bad << "\n";
        return kExitBadInput;
    }
    if (!options_.settingsFile.empty()) {
        if (const std::string bad = settingsFileError(options_.settingsFile); !bad.empty()) {
            err_ << "chores-sim: --settings: " << bad << "\n";
            return kExitBadInput;
        }
    }
    // Without --settings every run starts from no settings, in a folder of
    // its own that goes with the run.
    std::optional<TempFolder> temp;
    std::string settingsPath = options_.settingsFile;
    if (settingsPath.empty() && !temp.emplace().path().empty()) settingsPath = temp->path() + "/settings.xml";
    EngineGuard guard;

    TraceWriter trace(traceStream_);
    trace.traceRandom(options_.traceRandom);
    auto hostCalls =
        std::make_shared<SimHostCalls>(options_.hostClass, [&trace](const char* m) { trace.host(m); });
    // The launcher (and the game's entry in it) is declared after the trace,
    // so it goes first; the game may keep its own copy of the host calls, so
    // those are cut off as well.
    Launcher launcher(options_, factory_, settingsPath, hostCalls);
    struct Unhook {
        std::shared_ptr<SimHostCalls>& calls;
        ~Unhook() { calls->disconnect(); }
    } unhook{hostCalls};

    if (!launcher.create(0)) {
        err_ << "chores-sim: the game has no entry point\n";
        return kExitBadInput;
    }
    if (!options_.startClass.empty()) {
        const std::vector<std::string> known = launcher.entry().screenClasses();
        if (std::find(known.begin(), known.end(), options_.startClass) == known.end()) {
            err_ << "chores-sim: --start: unknown screen class " << quotedText(options_.startClass)
                 << "; known classes: " << joined(known) << "\n";
            return kExitBadInput;
        }
    }
    if (!traceStream_ && !options_.traceFile.empty() && !trace.openFile(options_.traceFile)) {
        err_ << "chores-sim: --trace: cannot write " << shownPath(options_.traceFile) << "\n";
        return kExitBadInput;
    }
    Player player(launcher, trace, options_, err_);
    player.launch();
    int status = kExitOk;
    for (const ScriptCommand& c : commands) {
        status = player.play(c);
        if (status != kExitOk) break;
    }
    trace.detach();
    if (!trace.closeFile()) {
        err_ << "chores-sim: --trace: writing " << shownPath(options_.traceFile) << " failed\n";
        if (status == kExitOk) status = kExitBadInput;
    }
    return status;
}

int simMain(const std::vector<std::string>& args, std::ostream& err, EntryFactory factory) {
    const OptionsParse opts = parseOptions(args);
    if (!opts.ok()) {
        err << "chores-sim: " << opts.error << "\n" << kUsage;
        return kExitBadInput;
    }
    std::string text;
    const std::string& path = opts.options.script;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::error_code ec;
        std::ifstream f(path, std::ios::binary);
        if (!f || std::filesystem::is_directory(path, ec)) {
            err << "chores-sim: cannot read script " << shownPath(path) << "\n";
            return kExitBadInput;
        }
        std::ostringstream ss;
        ss << f.rdbuf();
        text = ss.str();
    }
    const ScriptParse script = parseScript(text);
    if (!script.ok()) {
        err << script.error << "\n";
        return kExitBadInput;
    }
    SimRunner runner(opts.options, err, std::move(factory));
    return runner.run(script.commands);
}

} // namespace chores::sim

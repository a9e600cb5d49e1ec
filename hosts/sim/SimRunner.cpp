#include "hosts/sim/SimRunner.h"
#include "hosts/common/HostArgs.h"

#include "hosts/common/DemoEntry.h"
#include "hosts/common/QuotedText.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/platform/Engine.h"
#include "hosts/sim/GameDriver.h"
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
          hostCalls_(std::move(hostCalls)) {
        driver_.setSurface(o.width, o.height);
    }
    ~Launcher() { end(); }

    // A new engine that counts frames on from `framesBefore`, and the game's
    // entry on it (not started yet). False when the game has no entry.
    bool create(std::uint64_t framesBefore) {
        eng::EngineConfig cfg;
        cfg.audio = std::make_unique<eng::RecordingAudioDevice>();
        // The clock reads the seed, so a game that seeds the platform generator
        // from the time draws the same numbers in every run.
        cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(options_.seed));
        cfg.settingsPath = settingsPath_;
        useAssets(cfg, options_);
        cfg.seed = options_.seed;
        cfg.framesBefore = framesBefore;
        driver_.launch(std::move(cfg));
        host::LaunchOptions launch;
        launch.startClass = options_.startClass;
        launch.charFlag = options_.charFlag;
        driver_.setEntry(factory_(launch, hostCalls_));
        // Made on each launch's engine, and gone before it, whatever it kept
        // of the engine's textures.
        camera_ = makeCamera();
        return driver_.entry() != nullptr;
    }

    // The app's process ends, as the phone host ends a session: the game
    // goes, then the engine. Nothing is flushed on the way out, so the
    // settings file keeps what the game flushed itself.
    void end() {
        driver_.setEntry(nullptr);
        camera_ = nullptr;
        driver_.end();
    }

    GameDriver& driver() { return driver_; }
    host::GameEntry& entry() const { return *driver_.entry(); }
    const ScreenshotHook& camera() const { return camera_; }

  private:
    const SimOptions& options_;
    const EntryFactory& factory_;
    std::string settingsPath_;
    std::shared_ptr<SimHostCalls> hostCalls_;
    GameDriver driver_;
    ScreenshotHook camera_;
};

// Plays commands against a started game: the driver plays those that change
// the game, the runner the rest.
class Player {
  public:
    Player(Launcher& launcher, TraceWriter& trace, std::ostream& err)
        : launcher_(launcher), trace_(trace), err_(err) {}

    // Returns kExitOk, or the status the failing command ends the run with.
    int play(const ScriptCommand& c) {
        // Anything but a check may change what the next check reads.
        if (c.op != Op::Expect) reading_.reset();
        if (launcher_.driver().play(c)) return kExitOk;
        switch (c.op) {
        case Op::Dump:
            return dump(c);
        case Op::Screenshot:
            return screenshot(c);
        case Op::Relaunch:
            return relaunch();
        case Op::Expect:
            return expect(c);
        default:
            return kExitOk;
        }
    }

    // Starts the launch the launcher has made, as the host starts it, traced
    // from its first event: the run's first, and each relaunch.
    void launch() {
        GameDriver& driver = launcher_.driver();
        trace_.attach(driver.engine());
        driver.start();
    }

  private:
    // The phone sends an app to the background before it ends it; then the
    // app starts again cold, and the trace goes on counting frames. The
    // teardown traces nothing.
    int relaunch() {
        GameDriver& driver = launcher_.driver();
        if (!driver.inBackground()) driver.background();
        trace_.relaunch();
        trace_.detach();
        const std::uint64_t frames = driver.engine().frameCount();
        launcher_.end();
        if (!launcher_.create(frames)) {
            err_ << "chores-sim: the game has no entry point\n";
            return kExitBadInput;
        }
        launch();
        return kExitOk;
    }

    int expect(const ScriptCommand& c) {
        if (!reading_) reading_ = launcher_.driver().read();
        const std::optional<std::string> failure = launcher_.driver().check(c.expect, *reading_);
        if (!failure) return kExitOk;
        err_ << "line " << c.line << ": " << *failure << "\n";
        trace_.expectFailed(c.line, *failure);
        return kExitExpectFailed;
    }

    int dump(const ScriptCommand& c) {
        std::ofstream f(c.file, std::ios::binary | std::ios::trunc);
        if (f) f << dumpScene(launcher_.driver().engine()) << '\n';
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
    std::ostream& err_;
    // The scene as the checks since the last other command read it.
    std::optional<GameDriver::SceneReading> reading_;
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

    TraceWriter trace(traceStream_);
    trace.traceRandom(options_.traceRandom);
    auto hostCalls =
        std::make_shared<SimHostCalls>(options_.hostClass, [&trace](const char* m) { trace.host(m); });
    // The launcher (the game's entry and the engine in it) is declared after
    // the trace, so it goes first; the game may keep its own copy of the host
    // calls, so those are cut off as well.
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
    Player player(launcher, trace, err_);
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

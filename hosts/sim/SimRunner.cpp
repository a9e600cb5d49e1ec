#include "hosts/sim/SimRunner.h"
#include "hosts/common/HostArgs.h"

#include "hosts/common/DemoEntry.h"
#include "hosts/common/QuotedText.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/platform/Engine.h"
#include "hosts/sim/SceneDump.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/ScriptInput.h"
#include "hosts/sim/SimHostCalls.h"
#include "hosts/sim/TempFolder.h"
#include "hosts/sim/TraceWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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

// Plays commands against a started game.
class Player {
  public:
    Player(eng::Engine& engine, host::GameEntry& entry, const SimOptions& o, std::ostream& err)
        : engine_(engine), entry_(entry), options_(o), err_(err) {}

    // Returns kExitOk, or the status the failing command ends the run with.
    int play(const ScriptCommand& c) {
        if (playInput(engine_, c)) return kExitOk;
        switch (c.op) {
        case Op::Background:
            entry_.enterBackground();
            break;
        case Op::Foreground:
            entry_.enterForeground();
            break;
        case Op::Surface:
            entry_.nativeStart(options_.width, options_.height);
            break;
        case Op::Dump:
            return dump(c);
        case Op::Screenshot:
            return screenshot(c);
        default:
            break; // input, played above
        }
        return kExitOk;
    }

  private:
    int dump(const ScriptCommand& c) {
        std::ofstream f(c.file, std::ios::binary | std::ios::trunc);
        if (f) f << dumpScene(engine_) << '\n';
        if (f) f.close();
        if (!f) {
            err_ << "line " << c.line << ": dump: cannot write " << shownPath(c.file) << "\n";
            return kExitBadInput;
        }
        return kExitOk;
    }

    int screenshot(const ScriptCommand& c) {
        if (!hasScreenshotHook()) {
            err_ << "line " << c.line << ": screenshot: no renderer in this build\n";
            return kExitNoScreenshot;
        }
        if (!takeScreenshot(c.file)) {
            err_ << "line " << c.line << ": screenshot: cannot write " << shownPath(c.file) << "\n";
            return kExitBadInput;
        }
        return kExitOk;
    }

    eng::Engine& engine_;
    host::GameEntry& entry_;
    const SimOptions& options_;
    std::ostream& err_;
};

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
    TempFolder temp;
    eng::EngineConfig cfg;
    cfg.audio = std::make_unique<eng::RecordingAudioDevice>();
    // The clock reads the seed, so a game that seeds the platform generator
    // from the time draws the same numbers in every run.
    cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(options_.seed));
    if (!temp.path().empty()) cfg.settingsPath = temp.path() + "/settings.xml";
    useAssets(cfg, options_);
    cfg.seed = options_.seed;
    EngineGuard guard;
    eng::Engine& engine = eng::Engine::create(std::move(cfg));
    engine.platformRandom().seed(static_cast<std::uint32_t>(options_.seed));

    TraceWriter trace(traceStream_);
    auto hostCalls =
        std::make_shared<SimHostCalls>(options_.hostClass, [&trace](const char* m) { trace.host(m); });
    // The entry is declared after the trace, so it goes first; the game may
    // keep its own copy of the host calls, so those are cut off as well.
    std::unique_ptr<host::GameEntry> entry;
    struct Unhook {
        std::shared_ptr<SimHostCalls>& calls;
        ~Unhook() { calls->disconnect(); }
    } unhook{hostCalls};

    host::LaunchOptions launch;
    launch.startClass = options_.startClass;
    launch.charFlag = options_.charFlag;
    entry = factory_(launch, hostCalls);
    if (!entry) {
        err_ << "chores-sim: the game has no entry point\n";
        return kExitBadInput;
    }
    if (!options_.startClass.empty()) {
        const std::vector<std::string> known = entry->screenClasses();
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
    trace.attach(engine);

    entry->nativeStart(options_.width, options_.height);
    Player player(engine, *entry, options_, err_);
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

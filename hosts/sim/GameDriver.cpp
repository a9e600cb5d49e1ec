/*
 * Plays script commands on one engine at a time and reads the scene back for checks. launch comes
 * first, since it creates the engine the commands fetch, and it drops the current entry, so
 * setEntry and start come after it. Touch commands meet in touch, which converts the point before
 * the engine sees it. read takes the dump as text and as parsed value together, and check
 * evaluates an expectation on that pair.
 */
#include "hosts/sim/GameDriver.h"

#include "engine/core/Random.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/Globals.h"
#include "hosts/sim/JsonReader.h"
#include "hosts/sim/SceneDump.h"

namespace chores::sim {

eng::Engine& GameDriver::launch(eng::EngineConfig cfg) {
    end();
    // As a new process has them, whatever an earlier launch (or an earlier
    // run in this process) left there.
    resetGlobals();
    // Taken before cfg is moved into create, after which its fields can't be relied on.
    const auto seed = static_cast<std::uint32_t>(cfg.seed);
    eng::Engine& engine = eng::Engine::create(std::move(cfg));
    engine.platformRandom().seed(seed);
    launched_ = true;
    background_ = false;
    return engine;
}

// The entry goes before the engine it ran on. A second call does nothing more, because launched_
// guards the destroy; launch and the destructor rely on that.
void GameDriver::end() {
    entry_.reset();
    if (launched_) eng::Engine::destroy();
    launched_ = false;
}

void GameDriver::start() {
    if (entry_) entry_->nativeStart(width_, height_);
    background_ = false;
}

void GameDriver::frames(std::int64_t n) {
    eng::Engine& e = engine();
    for (std::int64_t i = 0; i < n; ++i) e.frame();
}

void GameDriver::touch(TouchFn fn, int id, float x, float y) {
    eng::Engine& e = engine();
    const eng::Vec2 v = e.convertToUI({x, y});
    (e.*fn)(id, v.x, v.y);
}

void GameDriver::tap(float x, float y) {
    down(0, x, y);
    engine().frame();
    up(0, x, y);
}

// From x 0 to 100 with 4 moves the points are 25, 50, 75 and 100. With moves at 0 the loop and its
// division never run, and the touch goes up at the end point one frame after going down.
void GameDriver::drag(float x1, float y1, float x2, float y2, std::int64_t moves) {
    down(0, x1, y1);
    engine().frame();
    for (std::int64_t i = 1; i <= moves; ++i) {
        // The last step lands exactly on the end point, whatever rounding did.
        const double t = static_cast<double>(i) / static_cast<double>(moves);
        const float x = i == moves ? x2 : static_cast<float>(x1 + (x2 - x1) * t);
        const float y = i == moves ? y2 : static_cast<float>(y1 + (y2 - y1) * t);
        move(0, x, y);
        engine().frame();
    }
    up(0, x2, y2);
}

void GameDriver::back() {
    engine().backKey();
}

void GameDriver::background() {
    if (entry_) entry_->enterBackground();
    background_ = true;
}

void GameDriver::foreground() {
    if (entry_) entry_->enterForeground();
    background_ = false;
}

// Unlike start, this leaves background_ as it was.
void GameDriver::surface() {
    if (entry_) entry_->nativeStart(width_, height_);
}

GameDriver::SceneReading GameDriver::read() const {
    SceneReading r;
    r.text = dumpScene(engine());
    r.dump = JsonReader::parse(r.text);
    return r;
}

std::optional<std::string> GameDriver::check(const Expectation& e, const SceneReading& now) const {
    if (!now.dump) return "the scene dump is not JSON";
    const eng::SettingsStore& store = engine().settings();
    // A key stored as true answers true to both fallbacks; an unwritten one answers false, then
    // true, and the disagreement gives nullopt.
    const auto settings = [&store](const std::string& key) -> std::optional<bool> {
        // A key never written reads as the fallback, whichever it is.
        const bool asFalse = store.getBool(key, false);
        if (asFalse != store.getBool(key, true)) return std::nullopt;
        return asFalse;
    };
    return checkExpectation(e, *now.dump, now.text, settings);
}

// Whatever isn't Down, Move or Up becomes touchCancel, so play calls this for touch commands only.
GameDriver::TouchFn GameDriver::touchFor(ScriptCommand::Op op) {
    using Op = ScriptCommand::Op;
    return op == Op::Down   ? &eng::Engine::touchDown
           : op == Op::Move ? &eng::Engine::touchMove
           : op == Op::Up   ? &eng::Engine::touchUp
                            : &eng::Engine::touchCancel;
}

bool GameDriver::play(const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    switch (c.op) {
    case Op::Frames:
        frames(c.frames);
        return true;
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Cancel:
        touch(touchFor(c.op), c.touchId, c.x1, c.y1);
        return true;
    case Op::Tap:
        tap(c.x1, c.y1);
        return true;
    case Op::Drag:
        // c.frames is the number of moves here; the command runs one frame more than that.
        drag(c.x1, c.y1, c.x2, c.y2, c.frames);
        return true;
    case Op::Back:
        back();
        return true;
    case Op::Background:
        background();
        return true;
    case Op::Foreground:
        foreground();
        return true;
    case Op::Surface:
        surface();
        return true;
    case Op::Dump:
    case Op::Screenshot:
    case Op::Relaunch:
    case Op::Expect:
        return false;
    }
    return false;
}

} // namespace chores::sim

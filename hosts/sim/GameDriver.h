#pragma once
// The one way the game is driven from outside, shared by the runner and the
// behaviour tests: a launch (a cold start: the globals as a new process has
// them and a new engine on the caller's services, optionally the game's
// entry on it) and the script's commands played on it. Touches are design
// points, turned into view points by the engine's own conversion, so a tap
// lands where the engine maps it back, at any surface size. Script.h says
// which frames each command spends; the behaviour tests' helpers are these
// commands with whatever frames they run after.
#include "engine/platform/Engine.h"
#include "hosts/common/GameEntry.h"
#include "hosts/sim/Expectation.h"
#include "hosts/sim/Script.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace chores::sim {

class GameDriver {
  public:
    GameDriver() = default;
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;
    ~GameDriver() { end(); }

    // Ends the launch before, if any, and starts a new engine on `cfg`, its
    // platform generator seeded as the engine's own source.
    eng::Engine& launch(eng::EngineConfig cfg);
    // The game's entry on this launch; background, foreground and surface
    // go through it. Null for a launch that builds its screens itself.
    void setEntry(std::unique_ptr<host::GameEntry> entry) { entry_ = std::move(entry); }
    host::GameEntry* entry() const { return entry_.get(); }
    // The app's process ends: the game goes, then the engine. Nothing is
    // flushed on the way out.
    void end();
    bool launched() const { return launched_; }
    eng::Engine& engine() const { return eng::Engine::get(); }

    // The surface the host gives the entry, at start and on `surface`.
    void setSurface(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // The entry starts on the surface, as the host starts it.
    void start();
    // The last of background / foreground was background.
    bool inBackground() const { return background_; }

    // --- the script's commands ---------------------------------------------
    void frames(std::int64_t n);
    void down(int id, float x, float y) { touch(&eng::Engine::touchDown, id, x, y); }
    void move(int id, float x, float y) { touch(&eng::Engine::touchMove, id, x, y); }
    void up(int id, float x, float y) { touch(&eng::Engine::touchUp, id, x, y); }
    void cancel(int id, float x, float y) { touch(&eng::Engine::touchCancel, id, x, y); }
    // Down, one frame, up (delivered with the next frame).
    void tap(float x, float y);
    // Down, one frame, then `moves` moves a frame apart (the last exactly on
    // the end point), then up (delivered with the next frame).
    void drag(float x1, float y1, float x2, float y2, std::int64_t moves);
    void back();
    void background();
    void foreground();
    void surface();
    // The scene as a dump would write it now, and that read as JSON (empty
    // when it is not JSON). Until the next command it stays what checks see,
    // so a run of them reads it once.
    struct SceneReading {
        std::string text;
        std::optional<Json> dump;
    };
    SceneReading read() const;
    // Empty when `e` holds on the scene now, or as `now` read it; else what
    // was there instead.
    std::optional<std::string> check(const Expectation& e) const { return check(e, read()); }
    std::optional<std::string> check(const Expectation& e, const SceneReading& now) const;

    // Plays one command of a script that changes the game: frames, touches,
    // back, background, foreground, surface. False (nothing done) for the
    // others, which write files or end the launch and so are the caller's.
    bool play(const ScriptCommand& c);

  private:
    using TouchFn = void (eng::Engine::*)(int, float, float);
    void touch(TouchFn fn, int id, float x, float y);
    // The engine's call for a touch command.
    static TouchFn touchFor(ScriptCommand::Op op);

    std::unique_ptr<host::GameEntry> entry_;
    bool launched_ = false;
    bool background_ = false;
    int width_ = 1024, height_ = 768;
};

} // namespace chores::sim

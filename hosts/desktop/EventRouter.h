#pragma once
// Turns SDL events into what the game understands, and records them.
//
//   SDL                                   game
//   left mouse button down/drag/up        touch 0 down/move/up
//   finger down/motion/up                 touches 1.. (see FingerIds)
//   Escape, Backspace, Android back       the back key (repeats ignored)
//   minimised, focus lost, app suspended  enterBackground (touches cancelled)
//   restored with focus, app resumed      enterForeground
//   render targets or device reset        native start again (surface)
//
// Window pixels are scaled to the frame size the game was started with, so
// the game sees the same view coordinates whatever size the window has now.
// Each touch goes to the engine as the runner would send it: its world point
// mapped back through the engine, so a recording replays bit for bit.
#include "engine/core/Geometry.h"
#include "hosts/common/GameEntry.h"
#include "hosts/desktop/FingerIds.h"
#include "hosts/desktop/SessionRecorder.h"

#include <array>
#include <cstdint>

union SDL_Event;

namespace eng {
class Engine;
}

namespace chores::desktop {

class EventRouter {
  public:
    enum class Outcome { Nothing, Redraw, Quit };

    // `recorder` may be null. Frame size: device pixels given to native start.
    EventRouter(eng::Engine& engine, host::GameEntry& entry, int frameW, int frameH,
                SessionRecorder* recorder = nullptr);

    // The window's size in the units of mouse events.
    void setWindowSize(int w, int h);
    Outcome handle(const SDL_Event& e);
    bool inBackground() const { return background_; }

  private:
    void touch(SessionRecorder::Touch kind, int id, eng::Vec2 view);
    eng::Vec2 fromWindow(int x, int y) const;
    eng::Vec2 fromFinger(float x, float y) const;
    void windowEvent(const SDL_Event& e, Outcome& out);
    void updateBackground();
    void cancelTouches();
    std::uint64_t frame() const;

    eng::Engine& engine_;
    host::GameEntry& entry_;
    SessionRecorder* recorder_;
    int frameW_, frameH_;
    int windowW_, windowH_;
    FingerIds fingers_;
    bool mouseDown_ = false;
    eng::Vec2 mouseAt_;
    // Last view point of each touch id, for cancelling it where it is.
    std::array<eng::Vec2, FingerIds::kFirstId + FingerIds::kMaxFingers> lastAt_{};
    bool minimised_ = false, unfocused_ = false, suspended_ = false;
    bool background_ = false;
};

} // namespace chores::desktop

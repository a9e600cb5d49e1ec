#pragma once
// The game in a web page: the page's canvas, the browser's events and sound,
// and the settings in the browser's storage. The browser calls `tick` once
// per animation frame; the desktop player's pacing turns the time between
// calls into fixed 1/60 s game frames (at most five a call, a stall slows the
// game down instead of fast-forwarding it), and the picture is drawn once
// after them.
//
//   browser                          game
//   touches                          touches 1.. (one per finger)
//   the left mouse button            touch 0 (touches make no mouse events:
//                                    a finger is never also the mouse)
//   Escape, Backspace, history back  the back key
//   page hidden / shown              background / foreground (no frames run
//                                    in between, and nothing is owed after)
//   window resized                   the canvas follows; the picture is
//                                    stretched to it (exact fit)
//   WebGL context lost / restored    undrawn meanwhile / surface re-created
//
// Every scene start, sound call, host call, settings write and log line
// goes to the page's console as one line of the runner's trace (JSON).
#include "hosts/web/WebOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace chores::web {

class WebHost {
  public:
    // Starts the game on the page; false (with the reason on the console)
    // when it cannot. The host then lives as long as the page.
    static bool start(const std::vector<std::string>& args);
    // The browser's back action, from the page.
    static void back();

  private:
    struct Parts;
    explicit WebHost(std::unique_ptr<Parts> parts);
    bool tick(double nowMs);
    static int onAnimationFrame(double nowMs, void* user);

    std::unique_ptr<Parts> p_;
    double lastMs_ = -1;
};

} // namespace chores::web

#pragma once
// Catches what C libraries write straight to the process's standard error
// (file descriptor 2) while the player opens the display and the sound card.
// With no sound card ALSA prints eight lines of its configuration search, and
// with no desktop session the Wayland client complains about
// XDG_RUNTIME_DIR, all before SDL hands back the one error we report in our
// own words. The text is kept, so --verbose can still show it.
//
// Only for short stretches on the main thread: anything another thread
// writes to standard error meanwhile is caught as well.
#include <cstdio>
#include <string>

namespace chores::desktop {

class StderrCatcher {
  public:
    // From here on, descriptor 2 writes into a scratch file. When no scratch
    // file can be made, nothing is caught.
    StderrCatcher();
    ~StderrCatcher(); // puts descriptor 2 back, dropping the text
    StderrCatcher(const StderrCatcher&) = delete;
    StderrCatcher& operator=(const StderrCatcher&) = delete;

    // Puts descriptor 2 back and returns what was written to it meanwhile;
    // empty on later calls.
    std::string release();

  private:
    int saved_ = -1; // the real descriptor 2; -1 when nothing is caught
    std::FILE* scratch_ = nullptr;
};

} // namespace chores::desktop

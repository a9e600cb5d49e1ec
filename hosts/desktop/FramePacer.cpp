#include "hosts/desktop/FramePacer.h"

#include <cmath>

namespace chores::desktop {

int FramePacer::advance(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) pending_ += seconds;
    // A hair of slack: 1/60 s steps summed in floating point must not miss
    // a frame that is due exactly.
    constexpr double kSlack = 1e-9;
    const double due = std::floor((pending_ + kSlack) / kFrameSeconds);
    if (due >= kMaxFramesPerLoop) {
        pending_ = 0;
        return kMaxFramesPerLoop;
    }
    const int n = static_cast<int>(due);
    pending_ -= n * kFrameSeconds;
    if (pending_ < 0) pending_ = 0;
    return n;
}

} // namespace chores::desktop

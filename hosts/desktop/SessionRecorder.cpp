/*
 * Writes the script while the session runs: each event first brings the frame count up to date,
 * then adds its own line. written_ is the sum of all the "frames" counts so far, so events with
 * the same frame number follow one another with nothing between them. finish() adds the frames
 * after the last event and flushes.
 */
#include "hosts/desktop/SessionRecorder.h"

#include "hosts/common/ShortestFloat.h"
#include "hosts/sim/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace chores::desktop {

std::string exactNumber(float v) {
    return host::shortestFloatText(v);
}

SessionRecorder::SessionRecorder(std::ostream& out, const std::string& header) : out_(out) {
    std::istringstream lines(header);
    for (std::string l; std::getline(lines, l);) out_ << "# " << l << '\n';
}

namespace {
// A mouse held down may wander far outside the window; the runner refuses
// coordinates past its limit.
float clampCoordinate(float v) {
    // An infinity becomes 0, not the limit, and so does a NaN, which clamp would let through.
    const auto lim = static_cast<float>(sim::kMaxCoordinate);
    return std::isfinite(v) ? std::clamp(v, -lim, lim) : 0.f;
}
} // namespace

void SessionRecorder::catchUp(std::uint64_t frame) {
    // The runner takes at most an hour of frames per line.
    constexpr auto kMost = static_cast<std::uint64_t>(sim::kMaxFramesPerCommand);
    // A longer gap is split: kMost + 5 frames give two lines, the second "frames 5". The test also
    // keeps the unsigned subtraction from wrapping.
    while (frame > written_) {
        const std::uint64_t n = std::min(frame - written_, kMost);
        out_ << "frames " << n << '\n';
        written_ += n;
    }
}

void SessionRecorder::line(std::uint64_t frame, const std::string& text) {
    catchUp(frame);
    out_ << text << '\n';
}

void SessionRecorder::touch(std::uint64_t frame, Touch kind, int id, eng::Vec2 world) {
    // Indexed by the enum's value, so the order must match Touch.
    static constexpr const char* kNames[] = {"down", "move", "up", "cancel"};
    line(frame, std::string(kNames[static_cast<int>(kind)]) + " " + std::to_string(id) + " " +
                    exactNumber(clampCoordinate(world.x)) + " " + exactNumber(clampCoordinate(world.y)));
}

void SessionRecorder::finish(std::uint64_t frame) {
    catchUp(frame);
    out_.flush();
}

} // namespace chores::desktop

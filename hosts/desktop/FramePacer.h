#pragma once
// Turns wall time into fixed 1/60 s game frames. Time adds up in an
// accumulator; each whole frame in it is due. At most kMaxFramesPerLoop run
// per loop, and time beyond that is dropped, so a stall (a slow disk, a
// window being dragged) slows the game down instead of fast-forwarding it.
//
//   wall time since last loop     frames due   left in the accumulator
//   0.010 s                       0            0.010
//   0.010 s more                  1            0.0033
//   0.500 s (a stall)             5            0 (the rest is dropped)
namespace chores::desktop {

class FramePacer {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kMaxFramesPerLoop = 5;

    // Adds `seconds` of wall time (negative counts as none) and returns the
    // frames due now, 0 .. kMaxFramesPerLoop.
    int advance(double seconds);
    // Forgets the time gathered (back from the background: nothing is owed).
    void reset() { pending_ = 0; }
    // Wall time until the next frame is due, seconds.
    double untilNextFrame() const { return kFrameSeconds - pending_; }

  private:
    double pending_ = 0; // seconds, always below one frame between calls
};

} // namespace chores::desktop

#pragma once
// Writes a session as a chores-sim script that replays it frame for frame.
// Every event is stamped with the number of frames the engine had run when
// it arrived; the frames in between become "frames N" lines, so the runner
// hands each event to the same frame the player did. Touches are written in
// world points (the design frame), which the runner maps through its own
// --size frame; replay with the same --size, --seed, --start and --assets.
//
//   player                                   script
//   frames 0..119 run, mouse down           frames 120
//                                            down 0 512 384
//   the same frame: the mouse moves          move 0 520 384
//   one frame later: released                frames 1
//                                            up 0 520 384
//   the player quits after frame 200         frames 79
#include "engine/core/Geometry.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace chores::desktop {

class SessionRecorder {
  public:
    enum class Touch { Down, Move, Up, Cancel };

    // Writes to `out`, starting with `header` as comment lines.
    SessionRecorder(std::ostream& out, const std::string& header);

    // `frame`: frames run so far (Engine::frameCount()); never goes back.
    void touch(std::uint64_t frame, Touch kind, int id, eng::Vec2 world);
    void back(std::uint64_t frame) { line(frame, "back"); }
    void background(std::uint64_t frame) { line(frame, "background"); }
    void foreground(std::uint64_t frame) { line(frame, "foreground"); }
    void surface(std::uint64_t frame) { line(frame, "surface"); }
    // The frames run after the last event; call once, at the end.
    void finish(std::uint64_t frame);

    bool good() const { return out_.good(); }

  private:
    void line(std::uint64_t frame, const std::string& text);
    void catchUp(std::uint64_t frame);

    std::ostream& out_;
    std::uint64_t written_ = 0; // frames accounted for so far
};

// A float as the shortest decimal that reads back as the same float.
std::string exactNumber(float v);

} // namespace chores::desktop

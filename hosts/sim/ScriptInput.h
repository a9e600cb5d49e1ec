#pragma once
// The input and frames of one script command, played into the engine by the
// rules at the top of Script.h: the runner plays its scripts through this,
// and so does a benchmark that drives the game with one.
#include "hosts/sim/Script.h"

namespace eng {
class Engine;
}

namespace chores::sim {

// Plays `c` when it is input or frames (frames, down, move, up, cancel, tap,
// drag, back) and returns true; returns false, having done nothing, for any
// other command. Points are world points, mapped through the engine's frame.
bool playInput(eng::Engine& engine, const ScriptCommand& c);

} // namespace chores::sim

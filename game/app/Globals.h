#pragma once
// The only state that outlives a screen. Plain globals, touched on the
// engine's main thread only.
#include "engine/core/Geometry.h"

#include <cstdint>

namespace chores {

// 1 = sound on, 0 = sound off. Not stored between runs: every launch starts at 1.
extern std::int32_t music;
// Shopper character for the supermarket, 1..4; 0 until level select draws one.
extern std::int32_t char_flag;
// The design frame the launch sequence fixes (1024 x 768 points).
extern eng::Size My_ScreenSize;

// Every global back to what a new process starts with, for a host that
// launches the game again in the same process (the runner's relaunch).
void resetGlobals();

} // namespace chores

#pragma once
// The names the game's timers go by outside the code (the runner's scene
// dump): the method a timer runs, as the schedule call writes it
// ("FruitCutting::StartJump", "SoundFile::Correct"). A timer under a string
// key goes by that string.
#include "engine/scheduler/Scheduler.h"

#include <string>

namespace chores {

// The name of the timer `key`; empty for a method the game never schedules.
std::string timerName(const eng::TimerKey& key);

} // namespace chores

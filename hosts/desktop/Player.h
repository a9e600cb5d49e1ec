#pragma once
// The desktop player: the game in a window, with sound, at 60 fixed frames a
// second paced by the wall clock.
#include <string>
#include <vector>

namespace chores::desktop {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1; // also: the screenshot could not be written
inline constexpr int kExitBadInput = 2;  // command line, files

// The whole program: `args` without the program name; returns the exit status.
int playerMain(const std::vector<std::string>& args);

// The one line printed when there is no display, naming the headless runner.
std::string noDisplayMessage(const std::string& reason);

} // namespace chores::desktop

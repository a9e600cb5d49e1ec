#pragma once
// The hosts' view of the game's native entry: the game declares it
// (game/app/GameEntry.h); hosts name it through this namespace.
#include "game/app/GameEntry.h"

namespace chores::host {

using chores::GameEntry;
using chores::HostCalls;
using chores::LaunchOptions;
using chores::makeGameEntry;

} // namespace chores::host

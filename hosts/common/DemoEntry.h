#pragma once
// The demo's native entry, for hosts and tests that want the engine demo
// whatever game is linked. Until the game exists makeGameEntry returns it.
#include "hosts/common/GameEntry.h"

#include <memory>

namespace chores::host {

std::unique_ptr<GameEntry> makeDemoEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host);

} // namespace chores::host

#pragma once
// What every host (runner, desktop player, phone library) asks of the game:
// the native entry points, behind one small interface so each host only
// translates its own events.
#include "game/bridge/HostBridge.h"

#include <memory>
#include <string>
#include <vector>

namespace chores {

// Calls into the phone host's static methods, as the host serves them:
// callStatic(cls, method, signature), false when the class or method is missing.
using HostCalls = HostBridge;

struct LaunchOptions {
    std::string startClass; // empty: the home screen
    int charFlag = 0;       // 0: leave the game's own value
};

class GameEntry {
  public:
    virtual ~GameEntry() = default;
    // Native start: creates the application once and runs it, or, when the
    // engine already has a view, restores graphics and posts the foreground
    // notification.
    virtual void nativeStart(int width, int height) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Names of the screen classes that --start accepts.
    virtual std::vector<std::string> screenClasses() const = 0;
};

// Builds the game's entry for a host and makes `host` the game's bridge for
// the life of the entry (null: a host without the class). The engine must
// exist already. A startClass that screenClasses() does not list makes the
// launch refuse to run: hosts check it first and report it.
std::unique_ptr<GameEntry> makeGameEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host);

} // namespace chores

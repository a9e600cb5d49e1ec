#pragma once
// What every host (runner, desktop player, phone library) asks of the game:
// the native entry points, behind one small interface so each host only
// translates its own events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace chores::host {

// Calls into the phone host's static methods, as the host serves them.
class HostCalls {
  public:
    virtual ~HostCalls() = default;
    // Looks up and calls a static method of `cls`; false when the class or
    // method is missing (the call is then skipped).
    virtual bool callStatic(const char* cls, const char* method, const char* signature) = 0;
};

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

// Builds the game's entry for a host. The engine must exist already.
std::unique_ptr<GameEntry> makeGameEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host);

} // namespace chores::host

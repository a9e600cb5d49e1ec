#pragma once
// The game's application object: receives the life-cycle events. A host
// creates one, then calls run() once, which launches it.
namespace eng {

class Application {
  public:
    virtual ~Application() = default;
    // The launch sequence; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    bool run() { return applicationDidFinishLaunching(); }
};

} // namespace eng

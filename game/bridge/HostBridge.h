#pragma once
// Calls into the phone host: static methods of a host class, looked up by
// name and signature. The host installs its bridge at start; until then
// (and in any host without the class) every call is skipped, which the game
// treats exactly like a call that was made.
#include <memory>

namespace chores {

class HostBridge {
  public:
    virtual ~HostBridge() = default;
    // Looks up and calls a static method of `cls` (a slash-separated class
    // name); false when the class or the method is missing (nothing is called).
    virtual bool callStatic(const char* cls, const char* method, const char* signature) = 0;

    // The bridge in force for the whole process; never null.
    static HostBridge& current();
    // Installs `bridge`; null puts back the default, whose host has no class.
    static void setCurrent(std::shared_ptr<HostBridge> bridge);
    static const std::shared_ptr<HostBridge>& currentShared();
};

} // namespace chores

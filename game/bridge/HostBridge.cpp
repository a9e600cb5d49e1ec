#include "game/bridge/HostBridge.h"

namespace chores {

namespace {

// A host that ships no class of ours: every lookup fails.
class AbsentHostBridge final : public HostBridge {
  public:
    bool callStatic(const char*, const char*, const char*) override { return false; }
};

std::shared_ptr<HostBridge>& slot() {
    static std::shared_ptr<HostBridge> bridge = std::make_shared<AbsentHostBridge>();
    return bridge;
}

} // namespace

HostBridge& HostBridge::current() {
    return *slot();
}

const std::shared_ptr<HostBridge>& HostBridge::currentShared() {
    return slot();
}

void HostBridge::setCurrent(std::shared_ptr<HostBridge> bridge) {
    slot() = bridge ? std::move(bridge) : std::make_shared<AbsentHostBridge>();
}

} // namespace chores

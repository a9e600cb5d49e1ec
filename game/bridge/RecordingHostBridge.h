#pragma once
// A host bridge for tests and the headless runner: records every call it is
// asked for, with the engine frame it came in. With the class absent it
// answers like a host that does not ship it (every lookup fails) but still
// records the attempt, marked as not served.
#include "engine/platform/Engine.h"
#include "game/bridge/HostBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chores {

struct HostCall {
    std::string cls;
    std::string method;
    std::string signature;
    std::uint64_t frame = 0; // engine frame count when the call was made
    bool served = false;     // false: the lookup failed and nothing was called
};

class RecordingHostBridge final : public HostBridge {
  public:
    explicit RecordingHostBridge(bool classPresent = true) : present_(classPresent) {}

    bool callStatic(const char* cls, const char* method, const char* signature) override {
        const std::uint64_t frame = eng::Engine::exists() ? eng::Engine::get().frameCount() : 0;
        calls.push_back({cls ? cls : "", method ? method : "", signature ? signature : "", frame, present_});
        return present_;
    }

    // Served calls of `method`.
    std::size_t count(const std::string& method) const {
        std::size_t n = 0;
        for (const HostCall& c : calls) n += (c.served && c.method == method) ? 1 : 0;
        return n;
    }

    std::vector<HostCall> calls;

  private:
    bool present_;
};

} // namespace chores

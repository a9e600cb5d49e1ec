#pragma once
// The runner's stand-in for the phone host's static methods. With the host
// class present every call is served (and traced); without it every lookup
// fails, as on a host that does not ship the class, and nothing is traced.
#include "hosts/common/GameEntry.h"

#include <functional>
#include <string>

namespace chores::sim {

class SimHostCalls final : public host::HostCalls {
  public:
    using Served = std::function<void(const char* method)>;
    SimHostCalls(bool classPresent, Served served) : present_(classPresent), served_(std::move(served)) {}

    bool callStatic(const char* cls, const char* method, const char* signature) override {
        (void)cls;
        (void)signature;
        if (!present_) return false;
        if (served_) served_(method ? method : "");
        return true;
    }

    // Stops tracing calls (the trace is gone; the game may still call).
    void disconnect() { served_ = nullptr; }

  private:
    bool present_;
    Served served_;
};

} // namespace chores::sim

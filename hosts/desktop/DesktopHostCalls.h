#pragma once
// The desktop has no phone host behind it: every static call is taken as
// served (as the runner does by default, so a recorded session replays the
// same), and named on the console when verbose.
#include "engine/core/Log.h"
#include "hosts/common/GameEntry.h"

#include <cstdio>

namespace chores::desktop {

class DesktopHostCalls final : public host::HostCalls {
  public:
    bool callStatic(const char* cls, const char* method, const char* signature) override {
        if (eng::verbose())
            std::fprintf(stderr, "[host] %s.%s%s\n", cls ? cls : "", method ? method : "",
                         signature ? signature : "");
        return true;
    }
};

} // namespace chores::desktop

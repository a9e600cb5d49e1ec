/*
 * Keeps one process-wide camera maker in a function-local static, which the setters replace and
 * makeCamera calls; with none registered, makeCamera returns an empty hook.
 */
#include "hosts/sim/Screenshot.h"

#include <utility>

namespace chores::sim {

namespace {
CameraMaker& maker() {
    static CameraMaker m;
    return m;
}
} // namespace

void setCameraMaker(CameraMaker m) {
    maker() = std::move(m);
}
void setScreenshotHook(ScreenshotHook h) {
    if (!h) {
        maker() = nullptr;
        return;
    }
    maker() = [h = std::move(h)] { return h; };
}
ScreenshotHook makeCamera() {
    return maker() ? maker()() : ScreenshotHook{};
}

} // namespace chores::sim

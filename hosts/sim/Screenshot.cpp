#include "hosts/sim/Screenshot.h"

namespace chores::sim {

namespace {
ScreenshotHook& hook() {
    static ScreenshotHook h;
    return h;
}
} // namespace

void setScreenshotHook(ScreenshotHook h) {
    hook() = std::move(h);
}
bool hasScreenshotHook() {
    return static_cast<bool>(hook());
}
bool takeScreenshot(const std::string& file) {
    return hook() && hook()(file);
}

} // namespace chores::sim

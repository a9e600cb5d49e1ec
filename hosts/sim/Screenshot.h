#pragma once
// Screenshots of the current frame. The runner has no renderer of its own;
// a build that links one registers a hook here, and until then the
// `screenshot` command reports that it cannot take one.
#include <functional>
#include <string>

namespace chores::sim {

// Writes a PNG of the current frame to `file`; false when it cannot.
using ScreenshotHook = std::function<bool(const std::string& file)>;

void setScreenshotHook(ScreenshotHook hook);
bool hasScreenshotHook();
// False when no hook is set or the hook failed.
bool takeScreenshot(const std::string& file);

} // namespace chores::sim

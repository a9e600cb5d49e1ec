#pragma once
// Screenshots of the current frame. The runner has no renderer of its own;
// a build that links one registers a camera maker here, and until then the
// `screenshot` command reports that it cannot take one.
//
// Each run makes its camera once its engine is up and drops it before the
// engine goes, so a camera may keep what it drew one picture with for the
// next (the images it made of the textures, its rendered text).
#include <functional>
#include <string>

namespace chores::sim {

// Writes a PNG of the current frame to `file`; false when it cannot.
using ScreenshotHook = std::function<bool(const std::string& file)>;
// Makes the camera of one run.
using CameraMaker = std::function<ScreenshotHook()>;

void setCameraMaker(CameraMaker maker);
// The same hook for every run (a plain function keeps nothing).
void setScreenshotHook(ScreenshotHook hook);
// A camera for the run starting now; empty when none is registered.
ScreenshotHook makeCamera();

} // namespace chores::sim

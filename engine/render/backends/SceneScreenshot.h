#pragma once
// A screenshot of the running scene for hosts that draw nothing themselves
// (the headless runner): an offscreen renderer the size of the engine's frame
// draws the scene once and writes it as a PNG. Label sizes are left as the
// host measured them, so taking a screenshot never changes a run.
#include <string>

namespace eng {

// False when there is no engine or the file cannot be written.
bool writeSceneScreenshot(const std::string& file);

} // namespace eng

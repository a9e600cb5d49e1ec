#pragma once
// Screenshots of the running scene for hosts that draw nothing themselves
// (the headless runner): an offscreen renderer the size of the engine's frame
// draws the scene and writes it as a PNG. Label sizes are left as the host
// measured them, so taking a screenshot never changes a run.
#include <cstddef>
#include <memory>
#include <string>

namespace eng {

class SdlRenderer;

// One picture after another through one renderer, so the images it makes of
// the textures and the text it renders are made once, not for every picture;
// the pixels are the same as a fresh renderer's. It starts afresh when the
// frame changes size, and after a picture that left it more images than the
// engine has textures (plus the text it may keep): only images of textures
// restored or released since get it there, so between pictures it never
// keeps more than one image a texture and the text.
class SceneCamera {
  public:
    SceneCamera();
    ~SceneCamera();
    SceneCamera(const SceneCamera&) = delete;
    SceneCamera& operator=(const SceneCamera&) = delete;

    // False when there is no engine or the file cannot be written.
    bool shoot(const std::string& file);
    // Images and lines of text it keeps now (tests).
    std::size_t keptTextures() const;

  private:
    std::unique_ptr<SdlRenderer> renderer_;
};

// One picture with a renderer of its own; false as for SceneCamera::shoot.
bool writeSceneScreenshot(const std::string& file);

} // namespace eng

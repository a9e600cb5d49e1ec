#pragma once
// The drawing back end the engine hands each frame to. The engine runs
// without one (tests, the runner without screenshots).
namespace eng {

class Scene;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the scene graph for the current frame (scene may be null).
    virtual void draw(Scene* scene) = 0;
    // The host re-created its drawing surface: drop and rebuild GPU state.
    virtual void restoreGraphics() {}
};

} // namespace eng

#pragma once
// The page's canvas as the game's drawing surface: SDL's renderer over
// WebGL (SdlRenderer), made again when the browser gives back a WebGL
// context it took away.
//
//   browser                     surface
//   webglcontextlost            draws nothing; the game plays on
//   webglcontextrestored        a new renderer: the old one's GPU state went
//                               with the old context; `restored` is raised
//
// The canvas's size comes from the page (it fills the window); SDL follows
// it, and the design frame is stretched to the canvas on each axis (exact
// fit), in device pixels.
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {
class SdlRenderer;
}

namespace chores::web {

class CanvasSurface final : public eng::Renderer {
  public:
    // Null, with the reason in `error`, when WebGL or SDL's renderer fails.
    static std::unique_ptr<CanvasSurface> open(std::string& error);
    ~CanvasSurface() override;
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    void draw(eng::Scene* scene) override;
    void restoreGraphics() override;

    // Canvas pixels.
    int outputWidth() const;
    int outputHeight() const;
    SDL_Window* window() const;
    bool lost() const { return lost_; }
    // True once after the context came back and the renderer was made
    // again: the host then tells the game its surface was re-created.
    bool takeRestored();

  private:
    CanvasSurface() = default;
    bool make(std::string& error);
    void contextLost();
    void contextRestored();
    static int onLost(int type, const void* reserved, void* user);
    static int onRestored(int type, const void* reserved, void* user);

    std::unique_ptr<eng::SdlRenderer> renderer_;
    bool lost_ = false;
    bool restored_ = false;
};

} // namespace chores::web

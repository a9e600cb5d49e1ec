#pragma once
// Stands between the engine and the window's renderer: the engine asks to
// draw once per frame, but after a stall the player runs up to five frames
// in one go and only the last one is worth showing. So a frame's draw only
// marks the picture stale; the player draws once when its frames are done.
// Surface restores pass straight through.
#include "engine/render/Renderer.h"

namespace chores::desktop {

class DeferredPresenter final : public eng::Renderer {
  public:
    explicit DeferredPresenter(eng::Renderer& target) : target_(target) {}
    void draw(eng::Scene*) override { stale_ = true; }
    void restoreGraphics() override { target_.restoreGraphics(); }
    // True once after any frame drew.
    bool takeStale() {
        const bool s = stale_;
        stale_ = false;
        return s;
    }

  private:
    eng::Renderer& target_;
    bool stale_ = false;
};

} // namespace chores::desktop

#pragma once
// The engine demo: a screen that shows the engine at work before the game
// exists. Stars drift and spin, the title pulses, a marker follows the
// finger, the button plays a sound, calls the host and starts the screen
// afresh, and the back key pauses and resumes the engine.
//
// Layout, design points (1024 x 768, origin bottom left):
//   title label      (512, 680)
//   stars            random x in [160, 864), y in [420, 600), drift +-120 x
//   play button      centre (512, 200), 240 x 120 when its image is missing
//   "Paused" label   (512, 384), shown while the engine is paused
#include "engine/nodes/Layer.h"
#include "hosts/common/GameEntry.h"

#include <memory>

namespace eng {
class Label;
class MenuItemImage;
class Scene;
class Sprite;
} // namespace eng

namespace chores::host {

class DemoScene : public eng::Layer {
  public:
    static constexpr float kButtonX = 512.f;
    static constexpr float kButtonY = 200.f;
    static constexpr float kButtonW = 240.f; // when the art is missing
    static constexpr float kButtonH = 120.f;
    static constexpr int kStarCount = 3;
    // Host class the demo's button calls into; a host without it skips the call.
    static constexpr const char* kHostClass = "chores/DemoHost";

    // The screen factory: a scene holding one DemoScene layer.
    static eng::Scene* scene(std::shared_ptr<HostCalls> host = {});
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void backKeyPressed() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;

    eng::MenuItemImage* playButton() const { return play_; }

  protected:
    DemoScene() = default;

  private:
    void play();
    void showPaused();
    void placeMarker(const eng::TouchSet& touches);

    std::shared_ptr<HostCalls> host_;
    eng::MenuItemImage* play_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    eng::Label* pausedLabel_ = nullptr;
};

} // namespace chores::host

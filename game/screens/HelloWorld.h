#pragma once
// The home screen: the title spins in, play and the sound switch drop in
// from above, a speaker with waves shows whether sound is on; play leads to
// level select. Timeline after creation (s):
//   0..1  title flies in from the top right, growing and turning once
//   0.5   play drops to (435, 198)         (1 s bounce)
//   1.5   sound switch, speaker (and waves with sound on) drop in
//   2.5   drop-in over; title effect every 5 s from here
//   3     touch input on, play armed (menuLock 100 -> 0)
//   7.5   first title effect: jelly, then double turn, alternating
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

#include <cstdint>

namespace eng {
class MenuItem;
class Sprite;
} // namespace eng

namespace chores {

class VekButton;
class VekButtonImage;

class HelloWorld : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<HelloWorld>(); }
    HelloWorld() = default;
    bool init() override;

    void btnEffect(float dt);
    void textEffect(float dt);
    void methodtouch(float dt);
    void temp_method(float dt);
    void menu_play_method(eng::MenuItem* sender);
    void play_method(float dt);
    void menu_sound_method(eng::MenuItem* sender);

    void touchesBegan(const eng::TouchSet& touches) override;
    void backKeyPressed() override;

    std::int32_t fetchMenuLock() const { return menuLock; }
    std::int32_t fetchEffectStep() const { return effectStep; }
    std::int32_t fetchTitleTouchLock() const { return titleTouchLock; }

  private:
    eng::Sprite* background = nullptr;
    eng::Sprite* titleSprite = nullptr;
    VekButtonImage* playItem = nullptr;
    VekButton* playMenu = nullptr;
    VekButtonImage* soundItem = nullptr;
    VekButton* soundMenu = nullptr;
    eng::Sprite* speakerSprite = nullptr;
    eng::Sprite* waveSprite = nullptr;
    std::int32_t menuLock = 0;       // non-zero: play does not react
    std::int32_t effectStep = 0;     // drop-in step, then title effect state 1 or 2
    std::int32_t titleTouchLock = 0; // 1 for 3 s after an accepted title tap
};

} // namespace chores

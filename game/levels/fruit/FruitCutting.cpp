#include "game/levels/fruit/FruitCutting.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"

namespace chores {

namespace {
constexpr int kTouchPriority = 1; // after every button menu (-128)
} // namespace

bool FruitCutting::init() {
    if (!Layer::init()) return false;
    fruitsCut = 0;
    touchLocked = 0;
    // Single touches, claimed and swallowed; the swipe handlers ignore them
    // while touchLocked is set.
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    tasksDone = 0;

    const eng::Size win = eng::Engine::get().winSize();
    eng::Sprite* backGround = eng::Sprite::create("Fruitcut_BackGround.png");
    backGround->setPosition(win.width / 2, win.height / 2);
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);

    buildSettingsPanel();
    applySoundState();
    return true;
}

} // namespace chores

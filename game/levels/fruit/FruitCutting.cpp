#include "game/levels/fruit/FruitCutting.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"

namespace chores {

// The chrome has registered the layer for single touches, claimed and
// swallowed; the swipe handlers ignore them while touchLocked is set.
void FruitCutting::buildLevel() {
    fruitsCut = 0;
    touchLocked = 0;
    tasksDone = 0;

    const eng::Size win = eng::Engine::get().winSize();
    eng::Sprite* backGround = eng::Sprite::create("Fruitcut_BackGround.png");
    backGround->setPosition(win.width / 2, win.height / 2);
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);
}

} // namespace chores

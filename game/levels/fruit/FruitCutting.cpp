#include "game/levels/fruit/FruitCutting.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/screens/LevelScreen.h"

namespace chores {

bool FruitCutting::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    const eng::Size win = eng::Engine::get().winSize();
    eng::Sprite* backGround = eng::Sprite::create("Fruitcut_BackGround.png");
    backGround->setPosition(win.width / 2, win.height / 2);
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);
    return true;
}

void FruitCutting::backKeyPressed() {
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

} // namespace chores

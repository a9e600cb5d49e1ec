#include "game/levels/recycle/RecycleArea.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/screens/LevelScreen.h"

namespace chores {

bool RecycleArea::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    eng::Sprite* backGround = eng::Sprite::create("BackGround.png");
    backGround->setPosition(designPoint(512, 384));
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);
    return true;
}

void RecycleArea::backKeyPressed() {
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

} // namespace chores

#include "game/levels/cleaning/CleanningView.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/screens/LevelScreen.h"

namespace chores {

bool CleanningView::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    eng::Sprite* backGround = eng::Sprite::create("cleanning_BackGround.png");
    backGround->setPosition(designPoint(512, 384));
    backGround->setScaleX(designScaleX());
    backGround->setScaleY(designScaleY());
    addChild(backGround, 0);
    return true;
}

void CleanningView::backKeyPressed() {
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

} // namespace chores

#include "game/levels/market/MarketScene.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/screens/LevelScreen.h"

#include <string>

namespace chores {

bool MarketScene::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    const eng::Size win = eng::Engine::get().winSize();
    const float w = win.width / 1024.f;
    const float h = win.height / 768.f;

    // The shop floor: five panels side by side in the world layer, each
    // overlapping its left neighbour by two design points.
    eng::Node* worldLayer = eng::Layer::create();
    addChild(worldLayer, 5);
    float x = win.width / 2;
    float previousWidth = 0.f;
    for (int k = 1; k <= 5; ++k) {
        eng::Sprite* panel = eng::Sprite::create("market_bg_" + std::to_string(k) + ".png");
        if (k > 1) x += w * (previousWidth - 2.f);
        panel->setPosition(x, win.height / 2);
        panel->setScaleX(w);
        panel->setScaleY(h);
        worldLayer->addChild(panel);
        previousWidth = panel->contentSize().width;
    }
    return true;
}

void MarketScene::backKeyPressed() {
    eng::Engine::get().audio().stopAllEffects();
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

} // namespace chores

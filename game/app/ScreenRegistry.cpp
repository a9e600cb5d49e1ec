#include "game/app/ScreenRegistry.h"

#include "game/levels/cleaning/CleanningView.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/recycle/RecycleArea.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"

#include <array>

namespace chores {

namespace {
const std::array<ScreenClass, 6> kScreens{{
    {"HelloWorld", &HelloWorld::scene},
    {"LevelScreen", &LevelScreen::scene},
    {"MarketScene", &MarketScene::scene},
    {"RecycleArea", &RecycleArea::scene},
    {"FruitCutting", &FruitCutting::scene},
    {"CleanningView", &CleanningView::scene},
}};
} // namespace

std::span<const ScreenClass> screenClassTable() {
    return kScreens;
}

SceneFactory findScreenClass(std::string_view name) {
    for (const ScreenClass& s : kScreens)
        if (name == s.name) return s.scene;
    return nullptr;
}

} // namespace chores

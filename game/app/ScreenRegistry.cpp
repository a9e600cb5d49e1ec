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

// The only place that names the levels' classes: everything else finds a
// level here by its kind or by its place in the order of play.
constexpr std::array<LevelEntry, 4> kLevels{{
    {LevelKind::Market, "MarketScene", &MarketScene::scene, LevelKind::Recycle},
    {LevelKind::Recycle, "RecycleArea", &RecycleArea::scene, LevelKind::Fruit},
    {LevelKind::Fruit, "FruitCutting", &FruitCutting::scene, LevelKind::Cleaning},
    {LevelKind::Cleaning, "CleanningView", &CleanningView::scene, std::nullopt},
}};

constexpr std::array<ScreenClass, 2 + kLevels.size()> screens() {
    std::array<ScreenClass, 2 + kLevels.size()> out{{
        {"HelloWorld", &HelloWorld::scene},
        {"LevelScreen", &LevelScreen::scene},
    }};
    for (std::size_t i = 0; i < kLevels.size(); ++i) out[2 + i] = {kLevels[i].name, kLevels[i].scene};
    return out;
}
constexpr auto kScreens = screens();

} // namespace

std::span<const LevelEntry> levelTable() {
    return kLevels;
}

const LevelEntry& levelEntry(LevelKind kind) {
    for (const LevelEntry& l : kLevels)
        if (l.kind == kind) return l;
    return kLevels.front(); // every kind has its row; a stray value gets the first level
}

SceneFactory nextLevelScene(LevelKind kind) {
    const std::optional<LevelKind> next = levelEntry(kind).next;
    return next ? levelEntry(*next).scene : nullptr;
}

std::span<const ScreenClass> screenClassTable() {
    return kScreens;
}

SceneFactory findScreenClass(std::string_view name) {
    for (const ScreenClass& s : kScreens)
        if (name == s.name) return s.scene;
    return nullptr;
}

} // namespace chores

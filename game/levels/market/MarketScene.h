#pragma once
// The supermarket level: a shopper drives a trolley along a shop floor five
// screens wide, picks the listed articles and pays at the counter.
// For now this is only the level's stage: its background, and the back key
// back to level select. Its play arrives with the level's own work.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

namespace chores {

class MarketScene : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<MarketScene>(); }
    MarketScene() = default;
    bool init() override;

    // Every level: stop all effects and go back to level select.
    void backKeyPressed() override;
};

} // namespace chores

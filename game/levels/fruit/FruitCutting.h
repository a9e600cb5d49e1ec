#pragma once
// The fruit-cutting level: fruit and bombs thrown in arcs, cut by swiping, for
// 100 seconds.
// For now this is only the level's stage: its background, and the back key
// back to level select. Its play arrives with the level's own work.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

namespace chores {

class FruitCutting : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<FruitCutting>(); }
    FruitCutting() = default;
    bool init() override;

    // Every level: stop all effects and go back to level select.
    void backKeyPressed() override;
};

} // namespace chores

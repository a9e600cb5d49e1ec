#pragma once
// The recycling level: nine pieces of litter sorted into three bins with faces.
// For now this is only the level's stage: its background, and the back key
// back to level select. Its play arrives with the level's own work.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

namespace chores {

class RecycleArea : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<RecycleArea>(); }
    RecycleArea() = default;
    bool init() override;

    // Every level: stop all effects and go back to level select.
    void backKeyPressed() override;
};

} // namespace chores

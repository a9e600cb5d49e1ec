#pragma once
// The cleaning level: a dirty room cleaned with four tools, litter into the bin.
// For now this is only the level's stage: its background, and the back key
// back to level select. Its play arrives with the level's own work.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

namespace chores {

class CleanningView : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<CleanningView>(); }
    CleanningView() = default;
    bool init() override;

    // Every level: stop all effects and go back to level select.
    void backKeyPressed() override;
};

} // namespace chores

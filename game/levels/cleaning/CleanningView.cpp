/*
 * Zeroes the level's counters and lays its backdrop.
 */
#include "game/levels/cleaning/CleanningView.h"

#include "engine/nodes/Sprite.h"
#include "game/app/DesignFrame.h"

namespace chores {

void CleanningView::buildLevel() {
    tasksDone = 0;
    panelOpen = 0;
    // Later siblings at z-order 0 draw over it.
    addChild(fullScreenBackground("cleanning_BackGround.png"), 0);
}

} // namespace chores

/*
 * Resets the count of finished tasks and adds a full-screen background at z 0.
 */
#include "game/levels/recycle/RecycleArea.h"

#include "engine/nodes/Sprite.h"
#include "game/app/DesignFrame.h"

namespace chores {

void RecycleArea::buildLevel() {
    tasksDone = 0;
    addChild(fullScreenBackground("BackGround.png"), 0);
}

} // namespace chores

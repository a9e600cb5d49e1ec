#include "game/levels/cleaning/CleanningView.h"

#include "engine/nodes/Sprite.h"
#include "game/app/DesignFrame.h"

namespace chores {

bool CleanningView::init() {
    if (!Layer::init()) return false;
    setBackKeyEnabled(true);
    createSettingsLayer();
    tasksDone = 0;
    panelOpen = 0;
    setTouchEnabled(true);

    addChild(fullScreenBackground("cleanning_BackGround.png"), 0);

    buildSettingsPanel();
    applySoundState();
    scheduleUpdate();
    return true;
}

void CleanningView::update(float) {
    completionRule();
}

} // namespace chores

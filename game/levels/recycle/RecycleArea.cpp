#include "game/levels/recycle/RecycleArea.h"

#include "engine/nodes/Sprite.h"
#include "game/app/DesignFrame.h"

namespace chores {

namespace {
constexpr float kSettingsDrop = 25.f; // points, unscaled
constexpr float kLayerLift = 24.f;    // points, unscaled; touches are lowered by as much
} // namespace

bool RecycleArea::init() {
    if (!Layer::init()) return false;
    eng::Layer* panel = createSettingsLayer();
    panel->setPosition(panel->x(), panel->y() - kSettingsDrop);
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    tasksDone = 0;

    addChild(fullScreenBackground("BackGround.png"), 0);

    buildSettingsPanel();
    applySoundState();

    scheduleUpdate();
    setPosition(x(), y() + kLayerLift);
    return true;
}

void RecycleArea::update(float) {
    completionRule();
}

} // namespace chores

// The level layer's touch handlers. Each Part of the trip has its share of a
// touch; this file fixes the order in which the shares see it. The joystick
// and the list board test the touch in screen points lowered by 24; the
// shelves and the shopper test it in the world layer's space, not lowered.
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"

namespace chores {

namespace {

// The first touch of the event, in screen points, lowered for the joystick.
bool lowered(const eng::TouchSet& touches, eng::Vec2& p) {
    if (touches.empty() || !touches.front()) return false;
    const eng::Vec2 at = touches.front()->location();
    p = {at.x, at.y - market::kTouchLowering};
    return true;
}

} // namespace

void MarketScene::touchesBegan(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!lowered(touches, p)) return;

    // 1. Any touch puts away the back arrow of a failed far-end check.
    if (backArrowShown == 1) {
        backArrowShown = 1000;
        backArrowSprite->setVisible(false);
    }
    // 2. The joystick.
    joystickBegan(p);
    // 3. The list board: the list is drawn and the book opens.
    if (listBoard->boundingBox().containsPoint(p)) {
        MenuCardOpen();
        eng::Engine::get().audio().playEffect("button.m4a");
    }
    // 4. Shelves and shopper only once the list has been read.
    if (shelvesActive == 0) return;
    // 5. The checkout: a tap on the shopper at the counter pays (checkout work).
    // 6. The shelves: a touch on an article lifts a copy of it (picking work).
}

void MarketScene::touchesMoved(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!lowered(touches, p)) return;
    joystickMoved(p);
    // Then the dragged copy follows the finger (picking work).
}

void MarketScene::touchesEnded(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!lowered(touches, p)) return;
    joystickEnded();
    // Then the dragged copy is dropped (picking work).
}

} // namespace chores

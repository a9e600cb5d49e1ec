// The level layer's touch handlers. Each Part of the trip has its share of a
// touch; this file fixes the order in which the shares see it. The joystick
// and the list board test the touch in screen points lowered by 24; the
// shelves and the shopper test it in the world layer's space, not lowered.
//
// Each handler reads the first touch of its set; the engine sends every
// finger's events on their own, so a second finger is simply the next event.
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"

namespace chores {

namespace {

// The first touch of the event: `p` in screen points, lowered for the
// joystick and the board; `q` in the world layer's space, as it landed.
bool touchPoints(const eng::TouchSet& touches, const eng::Node* world, eng::Vec2& p, eng::Vec2& q) {
    if (touches.empty() || !touches.front()) return false;
    const eng::Vec2 at = touches.front()->location();
    p = {at.x, at.y - market::kTouchLowering};
    q = world->convertToNodeSpace(at);
    return true;
}

} // namespace

void MarketScene::touchesBegan(const eng::TouchSet& touches) {
    eng::Vec2 p, q;
    if (!touchPoints(touches, worldLayer, p, q)) return;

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
    // 5. The checkout: a tap on the shopper at the counter pays. The same
    //    touch may still lift an article below.
    checkoutTap(q);
    // 6. The shelves: a touch on an article lifts a copy of it.
    pickArticle(q);
}

void MarketScene::touchesMoved(const eng::TouchSet& touches) {
    eng::Vec2 p, q;
    if (!touchPoints(touches, worldLayer, p, q)) return;
    joystickMoved(p);
    // Any finger's move carries the copy in hand, as the shelves always did.
    dragCopy(q);
}

void MarketScene::touchesEnded(const eng::TouchSet& touches) {
    eng::Vec2 p, q;
    if (!touchPoints(touches, worldLayer, p, q)) return;
    joystickEnded();
    dropCopy(q);
}

// Without this a cancelled joystick touch left the trolley rolling and the
// cart loop playing until some later touch ended, and a cancelled drag left
// its copy hanging in mid-air with draggedTag set. A cancel is not a drop,
// so the copy goes back to its shelf whatever lies under the finger.
void MarketScene::touchesCancelled(const eng::TouchSet& touches) {
    eng::Vec2 p, q;
    if (!touchPoints(touches, worldLayer, p, q)) return;
    joystickEnded();
    if (draggedTag == 0) return;
    returnCopy(worldLayer->getChildByTag(draggedTag));
    draggedTag = 0;
}

} // namespace chores

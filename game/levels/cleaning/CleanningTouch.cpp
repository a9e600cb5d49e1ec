// The cleaning level's touch handlers: the order in which the tools and the
// litter see a touch. A tool button has already fired (at touch began, in
// its own menu, before these handlers) when touchesBegan runs for the same
// touch.
//
//   began      litter only
//   moved      the tool in hand, then the litter, unless the tool spent the
//              movement on finished dirt
//   ended      the tool flies off, then the litter is let go and the bin
//              task checked
//   cancelled  as ended, but nothing is let go: the piece goes home
//   lost       the chrome took the touches away (panel, completion): as
//              cancelled, since that finger's end will never come here
//
// Each handler reads the first touch of its set, in world points, which are
// this layer's points: the level sits at its place.
#include "engine/input/Touch.h"
#include "game/levels/cleaning/CleanningView.h"

namespace chores {

namespace {

bool firstTouch(const eng::TouchSet& touches, eng::Vec2& p) {
    if (touches.empty() || !touches.front()) return false;
    p = touches.front()->location();
    return true;
}

} // namespace

void CleanningView::touchesBegan(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (firstTouch(touches, p)) pickLitter(p);
}

void CleanningView::touchesMoved(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!firstTouch(touches, p)) return;
    if (!toolMoved(p)) return;
    dragLitter(p);
}

void CleanningView::touchesEnded(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!firstTouch(touches, p)) return;
    sendToolOff();
    releaseLitter(p, true);
    countBinTask();
}

void CleanningView::touchesCancelled(const eng::TouchSet& touches) {
    eng::Vec2 p;
    if (!firstTouch(touches, p)) return;
    sendToolOff();
    releaseLitter(p, false);
}

void CleanningView::touchesLost() {
    sendToolOff();
    releaseLitter({}, false);
}

} // namespace chores

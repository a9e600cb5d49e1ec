/*
 * Runs a menu whose items can be dragged across without firing: moves only shift the highlight,
 * and the choice to fire waits for the lift. The touch handlers record beganX, lastMovedX and endX
 * as they go, and touchEnded then lets isTap compare the three. The item fired is the one
 * highlighted by the latest move, not one looked up again at the lift.
 */
#include "game/kit/VekScrollingMenuNew.h"

#include "engine/input/Touch.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekArray.h"

namespace chores {

namespace {
constexpr float kTapSlop = 15.f;    // points a tap may travel back past its start
constexpr float kBandLeft = 311.f;  // design x
constexpr float kBandRight = 768.f; // design x
} // namespace

VekScrollingMenuNew* VekScrollingMenuNew::build(const std::vector<eng::MenuItem*>& items) {
    auto* m = eng::make<VekScrollingMenuNew>();
    m->initWithItems(items);
    return m;
}

VekScrollingMenuNew* VekScrollingMenuNew::createWithArray(const VekArray* items) {
    std::vector<eng::MenuItem*> list;
    if (items)
        for (std::size_t i = 0; i < items->fetchObjectCount(); ++i)
            if (auto* item = dynamic_cast<eng::MenuItem*>(items->fetchObject(i))) list.push_back(item);
    return build(list);
}

bool VekScrollingMenuNew::touchBegan(eng::Touch* t) {
    beganX = t->location().x;
    return Menu::touchBegan(t);
}

void VekScrollingMenuNew::touchMoved(eng::Touch* t) {
    lastMovedX = t->location().x;
    if (state_ != State::Tracking) return;
    eng::MenuItem* current = itemForTouch(t);
    if (current == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = current;
    if (current) current->selected();
}

bool VekScrollingMenuNew::isTap() const {
    const float w = designScaleX();
    const bool band = w * kBandLeft < endX && endX < w * kBandRight;
    // The last move was to the right of the start. With w at 1, a touch from 400 moved to and
    // lifted at 410 is a tap (10 is under 15 and 410 is in the band); lifted at 420 it is a drag.
    // The next line mirrors this for the left.
    if (lastMovedX > beganX && endX - beganX < kTapSlop && band) return true;
    if (beganX > lastMovedX && beganX - endX < kTapSlop && band) return true;
    return lastMovedX == beganX;
}

void VekScrollingMenuNew::touchEnded(eng::Touch* t) {
    endX = t->location().x;
    if (state_ != State::Tracking) return;
    eng::RefPtr<eng::Menu> keep(this);
    state_ = State::Waiting;
    // A local reference keeps the item alive once selected_ is cleared, so it can still be fired;
    // it is null when the finger had slid off the items.
    eng::RefPtr<eng::MenuItem> item = selected_;
    if (!item) return;
    selected_.reset();
    item->unselected();
    if (isTap()) item->activate();
}

void VekScrollingMenuNew::touchCancelled(eng::Touch* t) {
    (void)t;
    if (state_ != State::Tracking) return;
    state_ = State::Waiting;
    if (eng::RefPtr<eng::MenuItem> item = selected_) {
        selected_.reset();
        item->unselected();
    }
}

} // namespace chores

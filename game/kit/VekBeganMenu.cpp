/*
 * Fires a button at first contact, then only moves the highlight until the touch ends. touchBegan
 * sets state_ to Tracking and stores the item in selected_; the later handlers act only in that
 * state, and touchEnded returns it to Waiting. Cancelling takes the same path as lifting.
 */
#include "game/kit/VekBeganMenu.h"

#include "engine/platform/Engine.h"

namespace chores {

VekBeganMenu* VekBeganMenu::build(const std::vector<eng::MenuItem*>& items) {
    auto* m = eng::make<VekBeganMenu>();
    m->initWithItems(items);
    return m;
}

VekBeganMenu* VekBeganMenu::createWithArray(const VekArray* items) {
    return build(itemsOf(items));
}

void VekBeganMenu::registerWithTouchDispatcher() {
    eng::Engine::get().touchDispatcher().addTargeted(this, kHandlerPriority, false);
}

bool VekBeganMenu::touchBegan(eng::Touch* t) {
    if (!canClaim()) return false;
    eng::MenuItem* item = itemForTouch(t);
    if (!item) return false;
    // The callback run by activate may drop other references to this menu or the item; these two
    // keep both alive until the method returns.
    eng::RefPtr<eng::Menu> keep(this);
    eng::RefPtr<eng::MenuItem> fired(item);
    state_ = State::Tracking;
    selected_ = item;
    item->selected();
    fired->activate();
    return true;
}

void VekBeganMenu::touchMoved(eng::Touch* t) {
    if (state_ != State::Tracking) return;
    eng::MenuItem* current = itemForTouch(t);
    if (current == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = current;
    if (current) current->selected();
}

void VekBeganMenu::touchEnded(eng::Touch* t) {
    (void)t;
    if (state_ != State::Tracking) return;
    state_ = State::Waiting;
    if (eng::RefPtr<eng::MenuItem> item = selected_) {
        selected_.reset();
        item->unselected();
    }
}

void VekBeganMenu::touchCancelled(eng::Touch* t) {
    touchEnded(t);
}

} // namespace chores

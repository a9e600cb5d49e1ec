/*
 * Runs a two-state machine over one touch: touchBegan() goes from Waiting to Tracking, and the
 * end, a cancel or the menu's exit goes back. While tracking, selected_ is the highlighted item,
 * or null when the finger is on none. Activating an item runs a callback that may remove the menu,
 * so selected_ is cleared before it and the menu holds a reference to itself across it.
 */
#include "engine/nodes/Menu.h"

#include "engine/core/Make.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/Engine.h"

namespace eng {

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* m = make<Menu>();
    m->initWithItems(items);
    return m;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    Layer::init();
    setCascades(true);
    if (Engine::exists()) {
        const Size win = Engine::get().winSize();
        setPosition(win.width / 2, win.height / 2);
    }
    int z = 0;
    for (MenuItem* item : items) {
        // A null entry uses up no z-order: {a, null, b} gives a 0 and b 1.
        if (!item) continue;
        addChild(item, z++);
    }
    state_ = State::Waiting;
    setTouchEnabled(true);
    return true;
}

// Fixed values: the layer's own mode, priority and swallow settings have no effect on a menu.
void Menu::registerWithTouchDispatcher() {
    Engine::get().touchDispatcher().addTargeted(this, kHandlerPriority, true);
}

bool Menu::canClaim() const {
    return state_ == State::Waiting && enabled_ && isVisibleInTree();
}

// Children come in ascending z-order, so where items overlap the lowest one wins. The test is made
// in the item's own space, which takes in its rotation and scale.
MenuItem* Menu::itemForTouch(Touch* t) const {
    const Vec2 world = t->location();
    for (Node* c : children()) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(world);
        const Size s = item->contentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    if (!canClaim()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    selected_ = item;
    state_ = State::Tracking;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* t) {
    if (state_ != State::Tracking) return;
    MenuItem* current = itemForTouch(t);
    if (current == selected_.get()) return;
    RefPtr<Menu> keep(this);
    if (RefPtr<MenuItem> left = selected_) {
        // Sliding off a button fires it.
        selected_.reset();
        left->unselected();
        left->activate();
    }
    if (state_ != State::Tracking) return; // the callback cancelled us
    selected_ = current;
    if (current) current->selected();
}

void Menu::touchEnded(Touch* t) {
    if (state_ != State::Tracking) return;
    RefPtr<Menu> keep(this);
    // Set before the callback runs, so a cancel or an exit it causes finds no touch left to undo.
    state_ = State::Waiting;
    // The lift decides, not the last move: a finger can go down on one item
    // and come up far away with no move reported in between.
    RefPtr<MenuItem> under(itemForTouch(t));
    if (RefPtr<MenuItem> item = selected_) {
        selected_.reset();
        item->unselected();
    }
    if (under) under->activate();
}

void Menu::touchCancelled(Touch* t) {
    (void)t;
    if (state_ != State::Tracking) return;
    state_ = State::Waiting;
    if (RefPtr<MenuItem> item = selected_) {
        selected_.reset();
        item->unselected();
    }
}

void Menu::onExit() {
    // A menu that leaves mid-touch must not keep a highlight or a claim.
    if (state_ == State::Tracking) {
        if (selected_) selected_->unselected();
        selected_.reset();
        state_ = State::Waiting;
    }
    Layer::onExit();
}

} // namespace eng

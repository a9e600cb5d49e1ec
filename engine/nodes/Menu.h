#pragma once
// A layer holding menu items and taking the touches for them: a targeted
// handler at priority -128 that swallows what it claims.
//
//   began   claim only when waiting, visible through all ancestors, enabled,
//           and on a visible, enabled item (first in child order);
//           highlight it
//   moved   when the item under the finger changes: unhighlight and
//           activate the one left, highlight the one entered
//   ended   unhighlight, then activate the item under the finger at the
//           lift, if any (not the one tracked at the last move)
//   cancel  unhighlight only
//
// Its origin is its position (the centre of the screen by default) and each
// item sits at (0, 0) in it, added with z-order equal to its index.
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

#include <vector>

namespace eng {

class MenuItem;

class Menu : public Layer {
    friend struct Maker;

  public:
    static constexpr int kHandlerPriority = -128;
    enum class State { Waiting, Tracking };

    static Menu* create(const std::vector<MenuItem*>& items = {});
    bool initWithItems(const std::vector<MenuItem*>& items);
    const char* kind() const override { return "menu"; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    State state() const { return state_; }
    MenuItem* highlightedItem() const { return selected_.get(); }

    bool touchBegan(Touch* t) override;
    void touchMoved(Touch* t) override;
    void touchEnded(Touch* t) override;
    void touchCancelled(Touch* t) override;
    void onExit() override;

  protected:
    Menu() = default;
    void registerWithTouchDispatcher() override;
    // The first visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(Touch* t) const;
    // True when the menu may claim a new touch now.
    bool canClaim() const;

    State state_ = State::Waiting;
    // Held: the item may be removed from the menu while a finger is on it.
    RefPtr<MenuItem> selected_;
    bool enabled_ = true;
};

} // namespace eng

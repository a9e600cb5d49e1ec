#pragma once
// A button menu: the engine's menu under the kit's names. It claims touches
// on its items at priority -128 and swallows them; an item fires when the
// finger lifts on it and also the moment the finger slides off it:
//
//   began   on a visible, enabled item (menu visible through all ancestors,
//           enabled, not tracking): highlight it, claim the touch
//   moved   item under the finger changed: unhighlight + FIRE the one left,
//           highlight the one entered
//   ended   unhighlight; FIRE the item under the finger at the lift, if any
//   cancel  unhighlight only
//
// Its origin is its position; each item sits at (0, 0) inside it, so an
// item's centre is the menu's position.
#include "engine/core/Make.h"
#include "engine/nodes/Menu.h"

#include <concepts>
#include <vector>

namespace eng {
class Node;
}

namespace chores {

class VekArray;

class VekButton : public eng::Menu {
  public:
    // A menu holding exactly `item` (further items are accepted and ignored),
    // placed at (x, y) in the parent's space and added to it at z-order 0.
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekButton* btnAdd(eng::MenuItem* item,
                                                                                      eng::Node* parent,
                                                                                      float x, float y,
                                                                                      More... further) {
        (void)sizeof...(further);
        return add(item, parent, true, x, y);
    }
    // As above, left at the engine's default position (the screen centre).
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekButton* btnAdd(eng::MenuItem* item,
                                                                                      eng::Node* parent,
                                                                                      More... further) {
        (void)sizeof...(further);
        return add(item, parent, false, 0, 0);
    }
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekButton* btnAdd(eng::Node* parent,
                                                                                      eng::MenuItem* item,
                                                                                      More... further) {
        (void)sizeof...(further);
        return add(item, parent, false, 0, 0);
    }
    // A menu of every item of the array, not added anywhere.
    static VekButton* btnAddWithArray(const VekArray* items);

    // Reorders `child` among this menu's children: new z-order and a new
    // arrival order. Passing the menu itself reorders the menu among its own
    // siblings, which is what screens use to set a button's drawing order.
    void applyReorder(eng::Node* child, int z);

  protected:
    friend struct eng::Maker;
    VekButton() = default;
    // The items of an array that are menu items, in order.
    static std::vector<eng::MenuItem*> itemsOf(const VekArray* items);

  private:
    static VekButton* add(eng::MenuItem* item, eng::Node* parent, bool place, float x, float y);
};

} // namespace chores

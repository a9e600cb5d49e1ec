/*
 * Wraps menu items in a new menu. The single-item path can also place it and attach it to a
 * parent, while the array path filters the list through itemsOf and leaves the menu unattached.
 */
#include "game/kit/VekButton.h"

#include "game/kit/VekArray.h"

namespace chores {

VekButton* VekButton::add(eng::MenuItem* item, eng::Node* parent, bool place, float x, float y) {
    auto* menu = eng::make<VekButton>();
    menu->initWithItems({item});
    if (place) menu->setPosition(x, y);
    if (parent) parent->addChild(menu, 0);
    return menu;
}

std::vector<eng::MenuItem*> VekButton::itemsOf(const VekArray* items) {
    std::vector<eng::MenuItem*> out;
    if (!items) return out;
    // The cast gives null for an entry that is not a menu item, so such entries are dropped
    // without leaving a gap.
    for (std::size_t i = 0; i < items->fetchObjectCount(); ++i)
        if (auto* item = dynamic_cast<eng::MenuItem*>(items->fetchObject(i))) out.push_back(item);
    return out;
}

VekButton* VekButton::btnAddWithArray(const VekArray* items) {
    auto* menu = eng::make<VekButton>();
    menu->initWithItems(itemsOf(items));
    return menu;
}

void VekButton::applyReorder(eng::Node* child, int z) {
    if (child == this)
        setZOrder(z);
    else
        reorderChild(child, z);
}

} // namespace chores

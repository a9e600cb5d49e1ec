/*
 * Runs an item's callback and, for image items, keeps the picture in line with the state.
 * Selection, enabling and image swaps all end in updateShown(), which shows the image chosen by
 * shownImage() and hides the others.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/core/Make.h"
#include "engine/nodes/Sprite.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascades(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Hold ourselves and the callback: it may remove this item or replace it.
    RefPtr<MenuItem> keep(this);
    MenuCallback cb = callback_;
    cb(this);
}

// At position (100, 50), size 40 by 20 and anchor (0.5, 0.5), this gives origin (80, 40).
Rect MenuItem::rect() const {
    const Size s = contentSize();
    const Vec2 p = position();
    const Vec2 a = anchorPoint();
    return {p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height};
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback cb) {
    auto* item = make<MenuItemImage>();
    item->setNormalImage(Sprite::create(normal));
    item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(cb));
    return item;
}

// The slot is one of the three image members, changed through the reference. These are plain
// pointers; the child list holds the image's reference, so replacing an image has to go through
// here to keep both in step.
void MenuItemImage::swapImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, z);
        image->setAnchorPoint({0.f, 0.f});
        image->setPosition(0, 0);
    }
    updateShown();
}

void MenuItemImage::setNormalImage(Node* image) {
    swapImage(normal_, image, 0);
    // Menu tests touches against this size, so a larger selected image does not widen the touch
    // area.
    setContentSize(normal_ ? normal_->contentSize() : Size{});
}

void MenuItemImage::setSelectedImage(Node* image) {
    swapImage(selectedImg_, image, 0);
}
void MenuItemImage::setDisabledImage(Node* image) {
    swapImage(disabled_, image, 0);
}

// A missing image falls through to the next choice: a disabled item with no disabled image still
// shows the selected one while selected, else the normal one.
Node* MenuItemImage::shownImage() const {
    if (!isEnabled() && disabled_) return disabled_;
    if (isSelected() && selectedImg_) return selectedImg_;
    return normal_;
}

void MenuItemImage::updateShown() {
    Node* shown = shownImage();
    for (Node* img : {normal_, selectedImg_, disabled_})
        if (img) img->setVisible(img == shown);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShown();
}

void MenuItemImage::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateShown();
}

} // namespace eng

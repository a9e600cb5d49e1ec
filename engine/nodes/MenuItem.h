#pragma once
// A tappable node inside a Menu. Activation calls its callback with the item;
// a disabled item neither highlights nor activates.
#include "engine/nodes/Node.h"

#include <functional>

namespace eng {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* item)>;

class MenuItem : public Node {
  public:
    const char* kind() const override { return "item"; }

    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    // The item's rectangle in its parent's space (anchor applied, unscaled).
    Rect rect() const;

  protected:
    MenuItem();

  private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// A menu item drawn with images: normal, selected (highlighted) and
// disabled. The item's size is the normal image's size.
class MenuItemImage : public MenuItem {
    friend struct Maker;

  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = {}, MenuCallback cb = {});

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImg_; }
    Node* disabledImage() const { return disabled_; }
    // The image shown now, by state.
    Node* shownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

  protected:
    MenuItemImage() = default;

  private:
    void swapImage(Node*& slot, Node* image, int z);
    void updateShown();
    Node* normal_ = nullptr;
    Node* selectedImg_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace eng

#pragma once
// A tappable picture: the engine's image menu item under the kit's names.
// Adds no state. Items start at (0, 0), scale 1, no tag; a missing image
// gives a 0 x 0 picture that nobody can hit.
#include "engine/core/Make.h"
#include "engine/nodes/MenuItem.h"

#include <string>
#include <type_traits>

namespace chores {

class VekButtonImage : public eng::MenuItemImage {
  public:
    // Activation calls (target->*callback)(item). A null callback makes an
    // item that highlights and does nothing. The target is not retained: it
    // is the screen that owns the item.
    template <class T>
    static VekButtonImage* imageAdd(const std::string& normal, const std::string& selected, T* target,
                                    std::type_identity_t<void (T::*)(eng::MenuItem*)> callback) {
        return make(normal, selected, {}, bind(target, callback));
    }
    static VekButtonImage* imageAdd(const std::string& normal, const std::string& selected) {
        return make(normal, selected, {}, {});
    }
    // The three-image creators give nothing when an image cannot be loaded.
    static VekButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled);
    template <class T>
    static VekButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, T* target,
                                    std::type_identity_t<void (T::*)(eng::MenuItem*)> callback) {
        if (!allLoad(normal, selected, disabled)) return nullptr;
        return make(normal, selected, disabled, bind(target, callback));
    }

    void applyScale(float s) { setScale(s); }
    void applyScaleX(float s) { setScaleX(s); }
    void applyScaleY(float s) { setScaleY(s); }
    void applyTag(int tag) { setTag(tag); }
    int fetchTag() const { return tag(); }
    // Unscaled size of the normal image, points.
    float fetchWidth() const { return contentSize().width; }
    float fetchHeight() const { return contentSize().height; }
    void changeNormalImage(const std::string& file);
    void changeSelectedImage(const std::string& file);
    void applyPosition(float x, float y) { setPosition(x, y); }
    // Passing the item itself reorders it among its own siblings.
    void applyReorder(eng::Node* child, int z);

  protected:
    friend struct eng::Maker;
    VekButtonImage() = default;

  private:
    template <class T>
    static eng::MenuCallback bind(T* target, std::type_identity_t<void (T::*)(eng::MenuItem*)> callback) {
        if (!target || !callback) return {};
        return [target, callback](eng::MenuItem* item) { (target->*callback)(item); };
    }
    static bool allLoad(const std::string& normal, const std::string& selected, const std::string& disabled);
    static VekButtonImage* make(const std::string& normal, const std::string& selected,
                                const std::string& disabled, eng::MenuCallback callback);
};

} // namespace chores

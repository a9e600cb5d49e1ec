#pragma once
// A button menu that fires the moment the finger touches a button and lets
// the same touch go on to the screen underneath (priority 0, not
// swallowing), so the screen's own handlers can follow the finger:
//
//   began   on a visible, enabled item (same claim rules as VekButton):
//           highlight it and FIRE it at once
//   moved   item under the finger changed: move the highlight, fire nothing
//   ended   unhighlight, fire nothing
//   cancel  as ended
#include "engine/core/Make.h"
#include "game/kit/UpToNull.h"
#include "game/kit/VekButton.h"

#include <concepts>

namespace chores {

class VekBeganMenu : public VekButton {
  public:
    static constexpr int kHandlerPriority = 0;

    // Holds `first` and every further item up to the first null, placed at
    // (x, y) and added to `parent` at z-order 0.
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekBeganMenu* btnAdd(eng::Node* parent,
                                                                                         float x, float y,
                                                                                         eng::MenuItem* first,
                                                                                         More... more) {
        VekBeganMenu* m = createWithItems(first, more...);
        m->setPosition(x, y);
        if (parent) parent->addChild(m, 0);
        return m;
    }
    // The items of the array, not added anywhere.
    static VekBeganMenu* createWithArray(const VekArray* items);
    // `first` and the further items up to the first null; with no first item
    // an empty menu.
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekBeganMenu* createWithItems(
        eng::MenuItem* first, More... more) {
        return build(upToFirstNull<eng::MenuItem>(first, more...));
    }
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekBeganMenu* create(eng::MenuItem* first,
                                                                                         More... more) {
        return createWithItems(first, more...);
    }
    static VekBeganMenu* create() { return build({}); }

    bool touchBegan(eng::Touch* t) override;
    void touchMoved(eng::Touch* t) override;
    void touchEnded(eng::Touch* t) override;
    void touchCancelled(eng::Touch* t) override;

  protected:
    friend struct eng::Maker;
    VekBeganMenu() = default;
    void registerWithTouchDispatcher() override;

  private:
    static VekBeganMenu* build(const std::vector<eng::MenuItem*>& items);
};

} // namespace chores

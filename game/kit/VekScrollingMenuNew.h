#pragma once
// The menu inside a ScrollLayer: it fires a page only on a tap, never at the
// end of a swipe. Claims like the engine menu (priority -128, swallowing);
// moving only moves the highlight. At the end of a tracked touch that still
// has a highlighted item, the item fires when one of these holds (tested in
// order, at most one firing), with band = (W/1024)*311 < endX < (W/1024)*768:
//
//   lastMovedX >  beganX  and  endX - beganX < 15  and band
//   beganX > lastMovedX   and  beganX - endX < 15  and band
//   lastMovedX == beganX                              (no band test)
//
// lastMovedX is only written when a touch moves, so a tap without movement
// is judged against the last movement of an earlier touch (0 before any).
// All x are world points.
#include "engine/core/Make.h"
#include "engine/nodes/Menu.h"
#include "game/kit/UpToNull.h"

#include <concepts>
#include <vector>

namespace chores {

class VekArray;

class VekScrollingMenuNew : public eng::Menu {
  public:
    static VekScrollingMenuNew* createWithArray(const VekArray* items);
    // The items up to the first null; no arguments: an empty menu.
    template <class... More>
    requires(std::convertible_to<More, eng::MenuItem*>&&...) static VekScrollingMenuNew* create(
        eng::MenuItem* first, More... more) {
        return build(upToFirstNull<eng::MenuItem>(first, more...));
    }
    static VekScrollingMenuNew* create() { return build({}); }

    bool touchBegan(eng::Touch* t) override;
    void touchMoved(eng::Touch* t) override;
    void touchEnded(eng::Touch* t) override;
    void touchCancelled(eng::Touch* t) override;

    float fetchBeganX() const { return beganX; }
    float fetchLastMovedX() const { return lastMovedX; }
    float fetchEndX() const { return endX; }

  protected:
    friend struct eng::Maker;
    VekScrollingMenuNew() = default;

  private:
    static VekScrollingMenuNew* build(const std::vector<eng::MenuItem*>& items);
    bool isTap() const;

    float beganX = 0.f;     // world x where the current touch began
    float lastMovedX = 0.f; // world x of the latest movement seen, any touch
    float endX = 0.f;       // world x where the last touch ended
};

} // namespace chores

#pragma once
// A horizontal strip of pages dragged with one finger; on lift it snaps to
// the next page, the previous one, or back. Each page is one item of a
// VekScrollingMenuNew. The layer claims every touch at priority -150 (before
// any menu) without swallowing it, so stacked scroll layers and the menus
// all see the same finger.
//
// With W the win width: pageWidth = trunc(W - (W/1024)*50) (974 at 1024);
// page i (from 0) sits at x = floor(i*pageWidth/2) in the menu, so pages are
// pageWidth/2 apart and the strip moves by that much per page. A lift turns
// the page when the drag d = trunc(x) - touchStartX passes t = pageWidth/6
// (162 at 1024): d < -t next page, d > t previous page, else snap back.
#include "engine/core/Geometry.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

#include <vector>

namespace chores {

class VekArray;
class VekScrollingMenuNew;

class ScrollLayer : public eng::Layer {
  public:
    static constexpr int kHandlerPriority = -150;
    static constexpr std::size_t kMaxPages = 100;
    static constexpr double kSnapSeconds = 0.3;

    // Pages are the items of `items` in order (at most kMaxPages; more are
    // left out). `touchRect` is in the parent's space, points, not scaled by
    // the design frame. Null if the layer cannot be initialised.
    static ScrollLayer* create(const VekArray* items, eng::Rect touchRect);

    // Snap movements: a 0.3 s move of the layer to the page's resting x. A
    // new snap does not stop one still running.
    void moveToPage(int n);
    void moveToNextPage();
    void moveToPreviousPage();

    bool touchBegan(eng::Touch* t) override;
    void touchMoved(eng::Touch* t) override;
    void touchEnded(eng::Touch* t) override;
    // A lost finger snaps back like a short drag, so the strip never stays
    // between pages or in the dragging state.
    void touchCancelled(eng::Touch* t) override;

    int fetchCurrentPage() const { return currentPage; }
    int fetchPageCount() const { return pageCount; }
    int fetchPageWidth() const { return pageWidth; }
    int fetchTouchState() const { return touchState; }
    VekScrollingMenuNew* fetchPageMenu() const { return pageMenu; }

  protected:
    ScrollLayer() = default;

  private:
    bool initWithItems(const VekArray* items, eng::Rect rect);
    // The touch in the parent's space.
    eng::Vec2 inParent(const eng::Touch* t) const;
    // Resting x of page n (1-based).
    int restingX(int n) const;
    void snapTo(int x, int page);

    int pageWidth = 0;  // points
    int touchState = 0; // 0 untouched, 1 dragging (began inside touchRect), 2 touch ended
    eng::Rect touchRect;
    int currentPage = 0; // 1-based
    int pageCount = 0;
    int touchStartX = 0; // parent space, truncated toward zero
    std::vector<eng::MenuItem*> items;
    VekScrollingMenuNew* pageMenu = nullptr;
};

} // namespace chores

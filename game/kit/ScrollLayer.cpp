/*
 * Builds a row of pages, follows a finger across it and settles on one page at the lift. After
 * create has filled the menu, touchBegan notes the start x, touchMoved shifts the whole layer, and
 * touchEnded picks a page through one of the moveTo methods, which all end in snapTo. The steps
 * share currentPage, whose resting x is the base of each drag, and touchState, which must be 1 for
 * a move or lift to count.
 */
#include "game/kit/ScrollLayer.h"

#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"
#include "engine/input/Touch.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekArray.h"
#include "game/kit/VekScrollingMenuNew.h"

#include <cmath>
#include <limits>

namespace chores {

namespace {
constexpr float kPageMargin = 50.f; // design points taken off the win width

// Toward zero, as an int; a non-finite or huge point (a parent scaled to
// zero) pins to 0 or the int range instead of overflowing.
int truncToInt(float v) {
    if (!std::isfinite(v)) return 0;
    // -2^31 is exact as a float, but the int maximum would round up to 2^31, and casting that to
    // int is undefined, so hi stays one float lower.
    constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float hi = 2147483520.f; // largest float below 2^31
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return static_cast<int>(hi);
    return static_cast<int>(v);
}
} // namespace

ScrollLayer* ScrollLayer::create(const VekArray* items, eng::Rect rect) {
    auto* layer = new ScrollLayer();
    if (!layer->initWithItems(items, rect)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ScrollLayer::initWithItems(const VekArray* list, eng::Rect rect) {
    if (!Layer::init()) return false;
    touchRect = rect;
    currentPage = 1;
    const float w = eng::Engine::exists() ? eng::Engine::get().winSize().width : kDesignWidth;
    pageWidth = truncToInt(w - designScaleX() * kPageMargin);

    VekArray* pages = VekArray::create();
    const std::size_t n = list ? list->fetchObjectCount() : 0;
    for (std::size_t i = 0; i < n && items.size() < kMaxPages; ++i) {
        auto* item = dynamic_cast<eng::MenuItem*>(list->fetchObject(i));
        if (!item) continue;
        // Counts accepted items only, so a skipped entry leaves no gap: at pageWidth 974 the pages
        // sit at 0, 487 and 974.
        const int index = static_cast<int>(items.size());
        item->setPosition(static_cast<float>((index * pageWidth) / 2), 0.f);
        items.push_back(item);
        pages->addObject(item);
    }
    pageMenu = VekScrollingMenuNew::createWithArray(pages);
    addChild(pageMenu, 0);
    pageCount = static_cast<int>(items.size());

    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// The layer moves during a drag, so a point in its own space would shift with it; the parent's
// space does not, and touchRect uses it too.
eng::Vec2 ScrollLayer::inParent(const eng::Touch* t) const {
    const eng::Vec2 world = t->location();
    return parent() ? parent()->convertToNodeSpace(world) : world;
}

int ScrollLayer::restingX(int n) const {
    // Integer division truncates toward zero for both signs, so this exactly cancels the page's x
    // in the menu: page 2 at width 975 gives -487 against 487.
    return -(((n - 1) * pageWidth) / 2);
}

bool ScrollLayer::touchBegan(eng::Touch* t) {
    const eng::Vec2 p = inParent(t);
    if (touchRect.containsPoint(p)) touchState = 1;
    touchStartX = truncToInt(p.x);
    return true;
}

void ScrollLayer::touchMoved(eng::Touch* t) {
    const eng::Vec2 p = inParent(t);
    if (touchState != 1) return;
    const int rest = ((1 - currentPage) * pageWidth) / 2;
    setPosition(static_cast<float>(rest) + (p.x - static_cast<float>(touchStartX)), 0.f);
}

void ScrollLayer::touchEnded(eng::Touch* t) {
    const eng::Vec2 p = inParent(t);
    if (touchState == 1) {
        const int d = truncToInt(p.x) - touchStartX;
        const int threshold = pageWidth / 6;
        // The page bounds are checked here because moveToNextPage and moveToPreviousPage do not
        // check them. A drag of exactly the threshold snaps back.
        if (d < -threshold && currentPage < pageCount)
            moveToNextPage();
        else if (d > threshold && currentPage > 1)
            moveToPreviousPage();
        else
            moveToPage(currentPage);
    }
    touchState = 2;
}

void ScrollLayer::touchCancelled(eng::Touch* t) {
    (void)t;
    if (touchState == 1) moveToPage(currentPage);
    touchState = 2;
}

void ScrollLayer::snapTo(int x, int page) {
    // The plain bounce wrapper keeps the move linear in time.
    runAction(
        eng::EaseBounce::create(eng::MoveTo::create(kSnapSeconds, eng::Vec2{static_cast<float>(x), 0.f})));
    // Set at once, not when the move finishes, so a touch during the snap already counts from the
    // new page.
    currentPage = page;
}

void ScrollLayer::moveToPage(int n) {
    snapTo(restingX(n), n);
}

void ScrollLayer::moveToNextPage() {
    snapTo(-((currentPage * pageWidth) / 2), currentPage + 1);
}

void ScrollLayer::moveToPreviousPage() {
    snapTo(-(((currentPage - 2) * pageWidth) / 2), currentPage - 1);
}

} // namespace chores

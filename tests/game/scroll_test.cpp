// The paged scroll layer and its tap-only menu on a bare screen in the wide
// frame (W = 2048, w = 2): four 900 x 400 pages over the level select
// rectangle, which is in points, so here it covers the lower left part of
// the screen. The page width is 2048 - 2 * 50 = 1948, pages 974 apart, the
// menu at the screen's centre (1024, 576).
#include "engine/nodes/Layer.h"
#include "game/kit/ScrollLayer.h"
#include "game/kit/VekArray.h"
#include "game/kit/VekButtonImage.h"
#include "game/kit/VekScrollingMenuNew.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

class PageScreen : public eng::Layer {
  public:
    void pressed(eng::MenuItem* item) { fired.push_back(item->tag()); }
    std::vector<int> fired;
};

class ScrollTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
        art("page.png", 900, 400);
        eng::Scene* s = eng::Scene::create();
        screenLayer = new PageScreen();
        screenLayer->init();
        screenLayer->autorelease();
        s->addChild(screenLayer);
        VekArray* pages = VekArray::create();
        for (int i = 0; i < 4; ++i) {
            VekButtonImage* b =
                VekButtonImage::imageAdd("page.png", "page.png", screenLayer, &PageScreen::pressed);
            b->applyTag(i + 1);
            pages->addObject(b);
        }
        strip = ScrollLayer::create(pages, eng::Rect(10, 100, 1024, 768));
        screenLayer->addChild(strip);
        engine->runWithScene(s);
        runFrames(1);
    }
    PageScreen* screenLayer = nullptr;
    ScrollLayer* strip = nullptr;
};

TEST_F(ScrollTest, PagesSitHalfAPageWidthApart) {
    EXPECT_EQ(strip->fetchPageWidth(), 1948);
    EXPECT_EQ(strip->fetchCurrentPage(), 1);
    VekScrollingMenuNew* menu = strip->fetchPageMenu();
    EXPECT_EQ(menu->position(), eng::Vec2(1024, 576));
    const std::vector<eng::Node*>& pages = menu->children();
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_FLOAT_EQ(pages[i]->x(), 974.f * static_cast<float>(i));
}

TEST_F(ScrollTest, TouchOutsideTheRectangleMovesNothingButEndsTheTouch) {
    drag(500, 50, 100, 50); // below the rectangle's bottom edge at y 100
    EXPECT_EQ(strip->fetchTouchState(), 2);
    EXPECT_EQ(strip->numberOfRunningActions(), 0u); // no snap
    EXPECT_FLOAT_EQ(strip->x(), 0.f);
    EXPECT_EQ(strip->fetchCurrentPage(), 1);
}

TEST_F(ScrollTest, TouchStateRunsFromUntouchedToDraggingToEnded) {
    EXPECT_EQ(strip->fetchTouchState(), 0);
    down(600, 400);
    runFrames(1);
    EXPECT_EQ(strip->fetchTouchState(), 1);
    up(600, 400);
    runFrames(1);
    EXPECT_EQ(strip->fetchTouchState(), 2);
    down(600, 400);
    runFrames(1);
    cancel(900, 400); // a lost finger snaps back and ends the drag
    runFrames(19);
    EXPECT_EQ(strip->fetchTouchState(), 2);
    EXPECT_FLOAT_EQ(strip->x(), 0.f);
}

// Page 1 spans x 574..1474 and y 376..776, inside the tap band. Each case:
// the moves of one touch on it, then whether the page fires. The slop is 15
// points whatever the frame.
TEST_F(ScrollTest, PageFiresOnlyOnTaps) {
    struct Case {
        const char* what;
        std::vector<float> xs; // began, moves..., end (y = 576 throughout)
        bool fires;
    };
    const Case cases[] = {
        {"plain tap, no movement ever seen", {1024, 1024}, true},
        {"20 right of its start", {1000, 1010, 1020, 1020}, false},
        {"40 right and back to 5 left", {1000, 1040, 995, 995}, true},
        {"14 left", {1000, 986, 986}, true},
        {"15 left", {1000, 985, 985}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        down(c.xs.front(), 576);
        runFrames(1);
        for (std::size_t i = 1; i + 1 < c.xs.size(); ++i) {
            move(c.xs[i], 576);
            runFrames(1);
        }
        up(c.xs.back(), 576);
        runFrames(1);
        EXPECT_EQ(screenLayer->fired.size(), c.fires ? 1u : 0u);
    }
}

// The band test is on the end point: strictly between design x 311 and 768,
// here x 622 and 1536. A tap that never moves is judged against the last
// movement of an earlier touch, so a tap right on that x fires wherever it
// is.
TEST_F(ScrollTest, TapOutsideTheBandFiresOnlyOnTheLastMovedX) {
    tap(600, 576); // on page 1, left of the band
    EXPECT_TRUE(screenLayer->fired.empty());

    drag(600, 700, 600, 576, 1); // its one movement lies at x 600
    screenLayer->fired.clear();  // (it fired too: it moved exactly at its start)
    tap(600, 576);
    ASSERT_EQ(screenLayer->fired.size(), 1u);
    EXPECT_EQ(screenLayer->fired[0], 1);
    tap(605, 576); // any other x is out of the band again
    EXPECT_EQ(screenLayer->fired.size(), 1u);
}

TEST_F(ScrollTest, StackedStripsMoveTogether) {
    VekArray* more = VekArray::create();
    for (int i = 0; i < 4; ++i)
        more->addObject(VekButtonImage::imageAdd("Level_board.png", "Level_board.png"));
    ScrollLayer* second = ScrollLayer::create(more, eng::Rect(10, 100, 1024, 768));
    screenLayer->addChild(second);
    runFrames(1);
    drag(1000, 300, 600, 300); // past the threshold of 1948 / 6 = 324 points
    EXPECT_FLOAT_EQ(second->x(), strip->x());
    runFrames(18);
    EXPECT_FLOAT_EQ(strip->x(), -974.f);
    EXPECT_FLOAT_EQ(second->x(), -974.f);
    EXPECT_EQ(second->fetchCurrentPage(), 2);
}

TEST_F(ScrollTest, NoMoreThanAHundredPages) {
    VekArray* many = VekArray::create();
    for (int i = 0; i < 120; ++i) many->addObject(VekButtonImage::imageAdd("btn_a.png", "btn_a.png"));
    ScrollLayer* big = ScrollLayer::create(many, eng::Rect(0, 0, 1024, 768));
    EXPECT_EQ(big->fetchPageCount(), 100);
    EXPECT_EQ(big->fetchPageMenu()->childCount(), 100u);
}

} // namespace
} // namespace chores::test

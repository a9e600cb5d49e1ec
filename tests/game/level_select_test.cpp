// Level select driven frame by frame in the wide frame (2048 x 1152): how it
// is laid out, paging both strips, choosing a level, the star burst, the
// shopper draw and the ways back home. Touches are world points; the strips'
// touch rectangle is in points, so swipes start at the screen's centre
// (1024, 576), just inside its right edge at 1034.
#include "engine/core/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/SettingsKeys.h"
#include "game/kit/ScrollLayer.h"
#include "game/kit/VekScrollingMenuNew.h"
#include "game/screens/LevelScreen.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

constexpr float kPageStep = 974.f;  // half the page width 2048 - 2 * 50
const eng::Vec2 kCentre{1024, 576}; // on the first picture

class LevelSelectTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
        screenLayer = start<LevelScreen>();
        ASSERT_NE(screenLayer, nullptr);
        runFrames(1);
    }
    ScrollLayer* boards() const { return screenLayer->fetchBoardPages(); }
    ScrollLayer* pictures() const { return screenLayer->fetchPicturePages(); }
    // Swipes from the centre of the screen by dx and lets the snap finish.
    std::uint64_t swipe(float dx) {
        const std::uint64_t lift = drag(kCentre.x, kCentre.y, kCentre.x + dx, kCentre.y);
        runFrames(18);
        return lift;
    }
    void expectPage(int page) {
        for (ScrollLayer* s : {boards(), pictures()}) {
            EXPECT_EQ(s->fetchCurrentPage(), page);
            EXPECT_FLOAT_EQ(s->x(), -kPageStep * static_cast<float>(page - 1));
            EXPECT_FLOAT_EQ(s->y(), 0.f);
        }
    }
    std::vector<eng::ParticleSystem*> bursts() const { return all<eng::ParticleSystem>(); }
    LevelScreen* screenLayer = nullptr;
};

TEST_F(LevelSelectTest, CreationRaisesThePopupKey) {
    EXPECT_TRUE(engine->settings().getBool(kOpenMainScreenPopup));
    eng::SettingsStore onDisk(engine->settings().path());
    EXPECT_TRUE(onDisk.getBool(kOpenMainScreenPopup)); // flushed
    EXPECT_EQ(boards()->fetchPageWidth(), 1948);
    EXPECT_EQ(pictures()->fetchPageCount(), 4);
}

// Boards and pictures take six tenths of the screen's scale on each axis.
TEST_F(LevelSelectTest, PagesAreSixTenthsOfTheScreenOnEachAxis) {
    std::size_t pages = 0;
    for (eng::MenuItemImage* i : all<eng::MenuItemImage>()) {
        if (i->parent() != boards()->fetchPageMenu() && i->parent() != pictures()->fetchPageMenu()) continue;
        SCOPED_TRACE(i->tag());
        EXPECT_FLOAT_EQ(i->scaleX(), 0.6f * kSx);
        EXPECT_FLOAT_EQ(i->scaleY(), 0.6f * kSy);
        ++pages;
    }
    EXPECT_EQ(pages, 8u);
}

// The back button: seven tenths of the uniform scale, drawn over both strips.
TEST_F(LevelSelectTest, BackButtonIsSevenTenthsOfTheUniformScaleAndOverThePages) {
    eng::MenuItemImage* back = item("pre.png");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->scaleX(), 0.7f * kU);
    EXPECT_FLOAT_EQ(back->scaleY(), 0.7f * kU);
    const eng::Node* backMenu = back->parent();
    EXPECT_EQ(backMenu->position(), dp(70, 600));
    ASSERT_EQ(backMenu->parent(), screenLayer);
    for (const ScrollLayer* strip : {boards(), pictures()}) EXPECT_GT(backMenu->zOrder(), strip->zOrder());
}

// The threshold is pageWidth / 6 = 324 points: 324 snaps back, 325 turns.
TEST_F(LevelSelectTest, SwipeTurnsThePageOnlyPastTheThreshold) {
    struct Case {
        float dx;
        int page;
    };
    const Case cases[] = {{-324, 1}, {-325, 2}, {324, 2}, {325, 1}, {-400, 2}, {-400, 3}, {-400, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        swipe(c.dx);
        expectPage(c.page);
    }
    EXPECT_EQ(hostCalls("displayInterstitial"), 0u); // a swipe is not a tap
    EXPECT_EQ(screenLayer->fetchLevelChosen(), 0);
}

TEST_F(LevelSelectTest, EndPagesSnapBack) {
    swipe(400); // right on the first page
    expectPage(1);
    for (int i = 0; i < 3; ++i) swipe(-400);
    expectPage(4);
    swipe(-400); // left on the last page
    expectPage(4);
}

TEST_F(LevelSelectTest, SnapTakesThreeTenthsOfASecond) {
    const std::uint64_t lift = drag(kCentre.x, kCentre.y, kCentre.x - 400, kCentre.y);
    EXPECT_FLOAT_EQ(pictures()->x(), -400.f); // follows the finger
    runTo(lift + 17);
    EXPECT_GT(pictures()->x(), -kPageStep);
    runTo(lift + 18);
    EXPECT_FLOAT_EQ(pictures()->x(), -kPageStep);
    EXPECT_FLOAT_EQ(boards()->x(), -kPageStep);
}

struct Level {
    int page;
    const char* sound;
    const char* screen;
    bool drawsShopper;
};
const Level kLevels[] = {{1, "Shopping.m4a", "MarketScene", true},
                         {2, "Recycling.m4a", "RecycleArea", false},
                         {3, "Objects Cutting.m4a", "FruitCutting", false},
                         {4, "Cleaning.m4a", "CleanningView", false}};

TEST_F(LevelSelectTest, PictureTapStartsItsLevelTwoSecondsLater) {
    for (const Level& level : kLevels) {
        SCOPED_TRACE(level.screen);
        TearDown();
        SetUp();
        for (int p = 1; p < level.page; ++p) swipe(-400);
        char_flag = 9;
        eng::Random predicted = engine->random();
        const std::uint64_t lift = tap(kCentre);
        EXPECT_EQ(hostCalls("displayInterstitial"), 1u);
        EXPECT_EQ(host->calls.back().frame, lift);
        EXPECT_EQ(effectCount(level.sound), 1u);
        EXPECT_EQ(sounds.back().frame, lift);
        EXPECT_EQ(screenLayer->fetchLevelChosen(), 1);
        EXPECT_EQ(char_flag, level.drawsShopper ? static_cast<int>(predicted.next() & 3u) + 1 : 9);
        ASSERT_EQ(bursts().size(), 1u);
        EXPECT_EQ(bursts()[0]->zOrder(), 1500);
        runTo(lift + 120);
        EXPECT_EQ(runningScreen(), "LevelScreen");
        runTo(lift + 121);
        EXPECT_EQ(runningScreen(), level.screen);
    }
}

TEST_F(LevelSelectTest, ShopperIsDrawnFromTheEngineRandomSource) {
    std::vector<int> drawn;
    for (std::uint64_t s = 1; s <= 12; ++s) {
        TearDown();
        seed = s;
        SetUp();
        eng::Random predicted = engine->random();
        tap(kCentre);
        EXPECT_EQ(char_flag, static_cast<int>(predicted.next() & 3u) + 1);
        EXPECT_GE(char_flag, 1);
        EXPECT_LE(char_flag, 4);
        drawn.push_back(char_flag);
    }
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), 12); // not a constant
}

TEST_F(LevelSelectTest, OnlyTheFirstTapStartsALevelButEveryTapShowsAnAd) {
    const std::uint64_t first = tap(kCentre);
    tap(kCentre);
    swipe(-400); // the recycling picture
    tap(kCentre);
    EXPECT_EQ(hostCalls("displayInterstitial"), 3u);
    EXPECT_EQ(effectCount("Shopping.m4a"), 1u);
    EXPECT_EQ(effectCount("Recycling.m4a"), 0u);
    EXPECT_EQ(bursts().size(), 1u);
    runTo(first + 121);
    EXPECT_EQ(runningScreen(), "MarketScene");
}

TEST_F(LevelSelectTest, BurstAppearsWhereTheLastTouchOutsideTheMenusBegan) {
    tap(kCentre); // no earlier touch outside the menus
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->position(), eng::Vec2(0, 0));

    TearDown();
    SetUp();
    tap(1800, 1050); // above the boards, outside every menu: reaches the screen
    tap(1024, 600);  // on the picture: swallowed by its menu
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(screenLayer->fetchTouchPoint(), eng::Vec2(1800, 1050));
    EXPECT_EQ(bursts()[0]->position(), eng::Vec2(1800, 1050));
}

TEST_F(LevelSelectTest, BackButtonAndBackKeyGoHome) {
    struct Way {
        const char* what;
        bool button;
    };
    for (const Way& way : {Way{"button", true}, Way{"key", false}}) {
        SCOPED_TRACE(way.what);
        TearDown();
        SetUp();
        const std::uint64_t picked = tap(kCentre); // a pending level dies with the screen
        std::uint64_t at = 0;
        if (way.button) {
            at = tap(dp(70, 600));
        } else {
            backKey();
            runFrames(1);
            at = frameCount();
        }
        EXPECT_EQ(effectCount("button.m4a"), way.button ? 1u : 0u);
        runTo(at + 1);
        EXPECT_EQ(runningScreen(), "HelloWorld");
        runTo(picked + 200);
        EXPECT_EQ(runningScreen(), "HelloWorld");
    }
}

} // namespace
} // namespace chores::test

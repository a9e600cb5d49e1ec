// The supermarket's opening: the trolley glides in with its cart sound, and
// nothing answers a touch until the game starts at 6 s.
#include "engine/nodes/Layer.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekButton.h"
#include "tests/game/market_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

// Each test reads the level's nodes, flags and recorded sounds at chosen frames. The fixture adds
// nothing to MarketHarness, whose SetUp has already started the level, so a test begins before the
// first frame and frame numbers count from there. Sixty frames make a second: the glide ends at
// 300 and the game starts at kGameStartFrame, 360.
class MarketOpeningTest : public MarketHarness {};

TEST_F(MarketOpeningTest, NothingAnswersATouchUntilTheGameStarts) {
    ASSERT_NE(market->pauseMenu, nullptr);
    const eng::Vec2 board{546, 170}; // where the board has arrived at 5 s
    const eng::Vec2 pause = designPoint(983, 577);
    // The pause button would sit at its place.
    runTo(kGameStartFrame - 4);
    EXPECT_FALSE(market->isTouchEnabled());
    EXPECT_FALSE(market->bookButtonMenu->isTouchEnabled());
    EXPECT_EQ(market->pauseMenu->position(), designPoint(3000, 3000));
    EXPECT_FALSE(market->tapHandSprite->isVisible());
    // A tap goes down in one frame and lifts in the next, so starting four frames early puts both
    // fingers down before frame 360.
    tap(board.x, board.y + kLowering);
    // The menu's position is in HUD space; the touch adds the level's 16 points up and the HUD's
    // 35 down, so 577 becomes 558.
    tap(pause.x, pause.y + 16 - 35);
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    // Drawn article numbers start at 1, so 0 can only mean that the draw has not run.
    EXPECT_EQ(market->listedArticle(1), 0); // no list drawn
    EXPECT_EQ(market->frameTicks, 0);

    runTo(kGameStartFrame);
    EXPECT_TRUE(market->isTouchEnabled());
    EXPECT_TRUE(market->bookButtonMenu->isTouchEnabled());
    EXPECT_TRUE(market->pauseMenu->isTouchEnabled());
    EXPECT_EQ(market->pauseMenu->position(), pause);
    EXPECT_TRUE(market->tapHandSprite->isVisible());
    // The per-frame update runs from the next frame on.
    runFrames(3);
    EXPECT_EQ(market->frameTicks, 3);
    tap(board.x, board.y + kLowering);
    // One tap gives two clicks, so a total of 2 also shows that the early taps added none.
    EXPECT_EQ(effectCount("button.m4a"), 2u);
}

TEST_F(MarketOpeningTest, TrolleyAndBoardGlideInWithTheCartSoundForFiveSeconds) {
    // Before the first frame: everything 500 units left of its place.
    EXPECT_FLOAT_EQ(trolleyX(), 12.f);
    // The wheel's place is 487, and 487 - 500 = -13.
    EXPECT_FLOAT_EQ(market->wheelLeft->x(), -13.f);
    EXPECT_FLOAT_EQ(market->listBoard->x(), 46.f);
    EXPECT_FLOAT_EQ(market->basketMarker->x(), 551.f); // not part of the glide
    const std::vector<SoundEvent> plays = soundsOf(Kind::EffectPlay);
    ASSERT_EQ(plays.size(), 1u);
    // Frame 0 means the sound was started while the scene was being set up, before a frame ran.
    EXPECT_EQ(plays[0].frame, 0u);
    EXPECT_EQ(plays[0].event.file, "cart.mp3");
    EXPECT_TRUE(plays[0].event.loop);

    runTo(299);
    EXPECT_LT(trolleyX(), 512.f);
    EXPECT_TRUE(soundsOf(Kind::EffectStop).empty());
    runTo(300);
    const std::vector<SoundEvent> stops = soundsOf(Kind::EffectStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].frame, 300u);
    // The loop has to be stopped by the id its own play returned.
    EXPECT_EQ(stops[0].event.id, plays[0].event.id);
    struct Home {
        eng::Sprite* sprite;
        float x, y;
        float rotation;
    };
    // The wheels make one full turn during the glide, and their rotation stays at 360 instead of
    // wrapping to 0.
    const Home homes[] = {
        {market->trolleyShadow, 560, 34, 0},     {market->trolleyBack, 512, 183, 0},
        {market->trolleyFront, 512, 183, 0},     {market->wheelLeft, 487, 39, 360},
        {market->wheelRight, 641, 39, 360},      {market->smallWheelLeft, 515, 54, 360},
        {market->smallWheelRight, 616, 54, 360}, {market->listBoard, 546, 170, 0},
    };
    for (const Home& h : homes) {
        SCOPED_TRACE(h.sprite->imageName());
        EXPECT_FLOAT_EQ(h.sprite->x(), h.x);
        EXPECT_FLOAT_EQ(h.sprite->y(), h.y);
        EXPECT_FLOAT_EQ(h.sprite->rotation(), h.rotation);
    }
    // The level sits 16 points up, its HUD 35 points down within it.
    EXPECT_FLOAT_EQ(market->y(), 16.f);
    EXPECT_FLOAT_EQ(market->hudLayer->y(), -35.f);
}

TEST_F(MarketOpeningTest, ShelfHomesHoldEveryArticlesPlace) {
    struct Shelf {
        int category;
        std::size_t count;
        eng::Vec2 first, last;
    };
    // Both points are homes in the floor's space, at index 1 and index count.
    const Shelf shelves[] = {{1, 8, {297, 528}, {854, 399}},
                             {2, 6, {1141, 465}, {1937, 492}},
                             {3, 10, {2464, 537}, {2919, 430}},
                             {4, 9, {2171, 580}, {2231, 359}},
                             {5, 5, {3174, 454}, {3846, 464}}};
    for (const Shelf& s : shelves) {
        SCOPED_TRACE(s.category);
        std::span<eng::Sprite*> items = market->shelfItems(s.category);
        std::span<eng::Vec2> homes = market->shelfHomes(s.category);
        // Entry 0 is an unused null, so eight vegetables need nine entries and the article number
        // is the index.
        ASSERT_EQ(items.size(), s.count + 1);
        ASSERT_EQ(homes.size(), s.count + 1);
        EXPECT_EQ(items[0], nullptr); // 1-based
        EXPECT_EQ(homes[1], s.first);
        EXPECT_EQ(homes[s.count], s.last);
        for (std::size_t k = 1; k <= s.count; ++k) {
            EXPECT_EQ(items[k]->position(), homes[k]);
            EXPECT_EQ(items[k]->parent(), market->worldLayer);
        }
    }
    // Category codes run from 1 to 5; a code just outside gives an empty span.
    EXPECT_TRUE(market->shelfItems(0).empty());
    EXPECT_TRUE(market->shelfHomes(6).empty());
}

} // namespace
} // namespace chores::test

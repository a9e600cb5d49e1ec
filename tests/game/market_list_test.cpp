// The shopping list: drawn from the engine's random source when the board is
// tapped, shown in the list book, kept in the note; closing the book the
// first time starts the shopping.
#include "engine/actions/Action.h"
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "tests/game/market_harness.h"

namespace chores::test {
namespace {

class MarketListTest : public MarketHarness {};

TEST_F(MarketListTest, ListDrawsFollowTheSeed) {
    for (std::uint64_t s : {1u, 2u, 3u, 7u, 42u, 1234u, 2024u, 99991u}) {
        SCOPED_TRACE(s);
        restartWithSeed(s);
        runTo(kGameStartFrame);
        const ShoppingList d = drawnList(engine->random());
        openBook();
        for (int c = 1; c <= 5; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(market->listedArticle(c), d.article[static_cast<std::size_t>(c)]);
            EXPECT_EQ(market->wantedCount(c), d.wanted[static_cast<std::size_t>(c)]);
        }
        EXPECT_GE(d.article[4], 4);
        EXPECT_LE(d.article[4], 9);
        // Book rows: vegetable, toy, fruit, drink, dress.
        const std::string pictures[] = {"menu_vegetable_" + std::to_string(d.article[1]) + ".png",
                                        "menu_toy_" + std::to_string(d.article[3]) + ".png",
                                        "menu_fruit_" + std::to_string(d.article[2]) + ".png",
                                        "menu_colddrink_" + std::to_string(d.article[4]) + ".png",
                                        "menu_boy_dress_" + std::to_string(d.article[5]) + ".png"};
        const int counts[] = {d.wanted[1], d.wanted[3], d.wanted[2], d.wanted[4], d.wanted[5]};
        for (std::size_t row = 0; row < 5; ++row) {
            EXPECT_EQ(market->bookItems[row]->imageName(), pictures[row]);
            EXPECT_GE(counts[row], 1);
            EXPECT_LE(counts[row], 2);
            EXPECT_EQ(market->bookCounts[row]->string(), "X " + std::to_string(counts[row]));
        }
    }
}

TEST_F(MarketListTest, BoardTapOpensTheBookWithItsCues) {
    const std::uint64_t f = openBook();
    // One click from the touch handler, one from the book, at the same moment.
    std::vector<std::uint64_t> clicks;
    for (const SoundEvent& e : sounds)
        if (e.event.file == "button.m4a") clicks.push_back(e.frame);
    EXPECT_EQ(clicks, (std::vector<std::uint64_t>{f, f}));

    // Input is off while the book is open; board and hand are gone for good.
    EXPECT_FALSE(market->isTouchEnabled());
    EXPECT_EQ(market->pauseMenu->position(), designPoint(3000, 3000));
    EXPECT_GT(market->listBoard->x(), 1e7f);
    EXPECT_FLOAT_EQ(market->tapHandSprite->x(), 5e6f);
    EXPECT_EQ(market->tapHandSprite->numberOfRunningActions(), 0u);

    EXPECT_EQ(market->listDimmer->parent(), market);
    EXPECT_EQ(market->listDimmer->zOrder(), 500);
    EXPECT_EQ(market->listBook->parent(), market->hudLayer);
    EXPECT_EQ(market->closeButtonMenu->parent(), market->hudLayer);
    EXPECT_EQ(market->closeButtonMenu->zOrder(), 200);
    // Each node reaches its full size on the frame its grow time ends.
    struct Grow {
        const char* what;
        eng::Node* node;
        std::uint64_t frames;
    };
    const Grow grows[] = {
        {"dimmer", market->listDimmer, 6},       {"book", market->listBook, 18},
        {"vegetable", market->bookItems[0], 18}, {"toy", market->bookItems[1], 36},
        {"fruit", market->bookItems[2], 36},     {"drink", market->bookItems[3], 36},
        {"dress", market->bookItems[4], 36},     {"close", market->closeButtonItem, 36},
        {"label 1", market->bookCounts[0], 36},  {"label 5", market->bookCounts[4], 36},
    };
    for (std::uint64_t k = 1; k <= 36; ++k) {
        runTo(f + k);
        for (const Grow& g : grows) {
            SCOPED_TRACE(g.what);
            if (k == g.frames - 1) {
                EXPECT_LT(g.node->scaleX(), 1.f);
            }
            if (k == g.frames) {
                EXPECT_FLOAT_EQ(g.node->scaleX(), 1.f);
            }
        }
    }
    EXPECT_EQ(effectCount("follow the list please.m4a"), 1u);
    EXPECT_EQ(firstPlay("follow the list please.m4a"), f + 6);
    for (std::size_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        eng::Label* label = market->bookCounts[row];
        EXPECT_EQ(label->fontName(), "Cheeseburger");
        EXPECT_FLOAT_EQ(label->fontSize(), 30.f);
        EXPECT_EQ(label->color(), (eng::Color3B{255, 0, 0}));
        EXPECT_EQ(market->bookTicks[row]->imageName(), "right.png");
        EXPECT_FLOAT_EQ(market->bookTicks[row]->scaleX(), 0.f);
        EXPECT_EQ(market->bookTicks[row]->zOrder(), 500);
        EXPECT_EQ(market->bookTicks[row]->position(), market->bookItems[row]->position());
    }
}

TEST_F(MarketListTest, FirstCloseStartsTheShopping) {
    openBook();
    EXPECT_FALSE(market->joystickBase->isVisible());
    const std::uint64_t c = closeBook();
    EXPECT_EQ(sounds.back().event.file, "button.m4a");
    EXPECT_EQ(sounds.back().frame, c);
    EXPECT_TRUE(market->isTouchEnabled()); // at once; card_method follows after 1 s
    EXPECT_EQ(market->shoppingStarted, 1);
    EXPECT_EQ(market->shelvesActive, 1);
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_TRUE(market->joystickBase->isVisible());
    EXPECT_TRUE(market->joystickKnob->isVisible());

    // The note, built once, in the level layer.
    ASSERT_NE(market->noteLayer, nullptr);
    EXPECT_EQ(market->noteLayer->parent(), market);
    EXPECT_EQ(market->noteLayer->zOrder(), 50);
    EXPECT_EQ(market->noteSprite->imageName(), "extra_note.png");
    const float noteScales[] = {0.4f, 0.4f, 0.3f, 0.4f, 0.4f};
    for (std::size_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(market->noteItems[row]->imageName(), market->bookItems[row]->imageName());
        EXPECT_FLOAT_EQ(market->noteItems[row]->scaleX(), noteScales[row]);
        eng::Label* label = market->noteCounts[row];
        EXPECT_EQ(label->string(), market->bookCounts[row]->string());
        EXPECT_FLOAT_EQ(label->fontSize(), 20.f);
        EXPECT_EQ(label->color(), (eng::Color3B{255, 0, 0}));
    }

    // The book shrinks away: pictures, close button, labels, ticks in 0.2 s,
    // dimmer and book in 0.5 s. The joystick pulses to 1.3 in 0.5 s.
    runTo(c + 12);
    EXPECT_FLOAT_EQ(market->bookItems[1]->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(market->closeButtonItem->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(market->bookCounts[3]->scaleX(), 0.f);
    EXPECT_GT(market->listBook->scaleX(), 0.f);
    runTo(c + 30);
    EXPECT_FLOAT_EQ(market->listBook->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(market->listDimmer->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(market->joystickBase->scaleX(), 1.3f);
    EXPECT_FLOAT_EQ(market->joystickKnob->scaleX(), 1.3f);

    // One second later: the shopping prompt.
    runTo(c + 59);
    EXPECT_EQ(effectCount("its time to do shopping.m4a"), 0u);
    runTo(c + 60);
    EXPECT_EQ(firstPlay("its time to do shopping.m4a"), c + 60);
    EXPECT_FLOAT_EQ(market->joystickBase->scaleX(), 1.f);
}

TEST_F(MarketListTest, ReopeningAndClosingAgainOnlyHidesTheBookAndDrivesOn) {
    startShopping();
    eng::Layer* note = market->noteLayer;
    market->okMarks[2]->setVisible(true);

    market->menu_card_method(nullptr);
    EXPECT_FALSE(market->isScheduled(&MarketScene::flying));
    EXPECT_FALSE(market->isTouchEnabled());
    runFrames(36);
    EXPECT_FLOAT_EQ(market->listBook->scaleX(), 1.f);
    EXPECT_EQ(market->listBook->position(), eng::Vec2(512, 384));
    EXPECT_FLOAT_EQ(market->bookItems[4]->scaleX(), 1.f);
    EXPECT_FLOAT_EQ(market->closeButtonItem->scaleX(), 0.7f);

    const std::uint64_t c = closeBook();
    runTo(c + 90);
    EXPECT_EQ(effectCount("its time to do shopping.m4a"), 1u);
    EXPECT_EQ(market->noteLayer, note);
    EXPECT_FALSE(market->okMarks[2]->isVisible());
    EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
    EXPECT_TRUE(market->isTouchEnabled());
}

// Reopened in a frame whose two scales differ, the book comes back to the
// middle of the screen as it first opened there, and the dimmer covers the
// whole screen again.
TEST_F(MarketListTest, ReopenedBookReturnsToTheMiddleOfAWideFrame) {
    restartWide();
    startShopping();
    market->menu_card_method(nullptr);
    runFrames(36);
    EXPECT_EQ(market->listBook->position(), dp(512, 384));
    EXPECT_FLOAT_EQ(market->listBook->scaleX(), kU);
    EXPECT_FLOAT_EQ(market->listBook->scaleY(), kU);
    EXPECT_EQ(market->listDimmer->position(), dp(512, 384));
    EXPECT_FLOAT_EQ(market->listDimmer->scaleX(), kSx);
    EXPECT_FLOAT_EQ(market->listDimmer->scaleY(), kSy);
    EXPECT_FLOAT_EQ(market->bookItems[2]->scaleX(), kU);
    EXPECT_FLOAT_EQ(market->closeButtonItem->scaleX(), 0.7f * kU);
}

} // namespace
} // namespace chores::test

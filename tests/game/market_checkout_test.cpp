// The far end of the trip: the list check with its ticks and prompts, the
// five stamps with the close button locked, the pointing hand, the checkout
// tap, the coin pile, the bill and the level-complete panel.
#include "engine/nodes/Layer.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekButton.h"
#include "tests/game/market_harness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

constexpr int kVeg = 1, kFruit = 2, kToy = 3, kDrink = 4, kDress = 5;
const char* const kStampCue = "stamp.m4a";
const char* const kCoinCue = "cashregister.m4a";

class MarketCheckoutTest : public MarketHarness {
  protected:
    void SetUp() override {
        MarketHarness::SetUp();
        art("char3_body.png", 200, 300);
        art("right.png", 60, 60);
        art("ok.png", 100, 70);
        art("big_stamp.png", 150, 170);
        art("coin.png", 64, 32);
        addShelfArt();
        restartWithSeed(1);
        startShopping();
    }
    // The shopper's body waits at the counter; the figure itself is not
    // under test here (char_flag 0 builds none), so a body of known size
    // stands where the look of char_flag 1 would stand.
    eng::Sprite* plantShopper() {
        eng::Sprite* body = eng::Sprite::create("char3_body.png");
        body->setPosition(4877, 308);
        market->worldLayer->addChild(body, 20);
        market->shopperParts[MarketScene::kBody] = body;
        return body;
    }
    // Holds the stick right until the far end stops the drive; returns the
    // frame of the check.
    std::uint64_t driveToTheFarEnd() {
        holdStick();
        moveStick(50, 0);
        for (int i = 0; i < 1000 && market->isScheduled(&MarketScene::flying); ++i) runFrames(1);
        EXPECT_FALSE(market->isScheduled(&MarketScene::flying));
        const std::uint64_t check = frameCount();
        releaseStick(50, 0); // input is off: the lift goes unheard
        return check;
    }
    std::vector<std::uint64_t> framesOf(const std::string& file) const {
        std::vector<std::uint64_t> out;
        for (const SoundEvent& e : soundsOf(Kind::EffectPlay))
            if (e.event.file == file) out.push_back(e.frame);
        return out;
    }
    std::vector<std::string> effectsFrom(std::size_t index) const {
        std::vector<std::string> out;
        for (std::size_t i = index; i < sounds.size(); ++i)
            if (sounds[i].event.kind == Kind::EffectPlay) out.push_back(sounds[i].event.file);
        return out;
    }
    static std::vector<std::uint64_t> every(std::uint64_t from, std::uint64_t step, int n) {
        std::vector<std::uint64_t> out;
        for (int k = 1; k <= n; ++k) out.push_back(from + step * static_cast<std::uint64_t>(k));
        return out;
    }
};

// Rows in list order: vegetable, toy, fruit, drink, dress.
TEST_F(MarketCheckoutTest, FarEndCheckTicksCompleteRowsAndNamesASingleMissingOne) {
    struct Case {
        const char* what;
        std::vector<int> missing;
        const char* prompt; // null: silent
    };
    const Case cases[] = {
        {"complete", {}, nullptr},
        {"only the toy row", {kToy}, nullptr},
        {"the vegetable row", {kVeg}, "Go to the vegetable corner.m4a"},
        {"the fruit row", {kFruit}, "fruit corner.m4a"},
        {"the drink row", {kDrink}, "pick up some drinks.m4a"},
        {"the dress row", {kDress}, "select your  cloths now.m4a"},
        {"vegetable and toy rows", {kVeg, kToy}, nullptr},
        {"fruit and dress rows", {kFruit, kDress}, nullptr},
        {"everything", {kVeg, kFruit, kToy, kDrink, kDress}, nullptr},
    };
    const int rowCategory[] = {kVeg, kToy, kFruit, kDrink, kDress};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartWithSeed(1);
        startShopping();
        fillBasket(c.missing);
        const bool passes = c.missing.empty();

        const std::size_t from = sounds.size();
        const std::uint64_t at = frameCount();
        market->finalMenuCardOpen();
        ASSERT_GT(sounds.size(), from);
        EXPECT_EQ(sounds[from].event.kind, Kind::EffectsStopAll);
        EXPECT_EQ(effectsFrom(from),
                  c.prompt ? std::vector<std::string>{c.prompt} : std::vector<std::string>{});
        EXPECT_EQ(market->listCheckBusy, 10000);
        EXPECT_FALSE(market->isTouchEnabled());
        EXPECT_FALSE(market->isScheduled(&MarketScene::flying));
        // A check already running is not started again.
        market->finalMenuCardOpen();
        EXPECT_EQ(soundsOf(Kind::EffectsStopAll).size(), 1u);

        EXPECT_EQ(market->checkoutReady, passes ? 1000 : 0);
        EXPECT_EQ(market->closeButtonMenu->isEnabled(), !passes);
        EXPECT_EQ(market->isScheduled(&MarketScene::ok_method), passes);
        EXPECT_EQ(market->backArrowSprite->isVisible(), !passes);
        EXPECT_EQ(market->backArrowShown, passes ? 1000 : 1);

        // Input switched on meanwhile (as the pause panel's close does) goes
        // off again 0.1 s after the check.
        market->touchON();
        runTo(at + 5);
        EXPECT_TRUE(market->isTouchEnabled());
        runTo(at + 6);
        EXPECT_FALSE(market->isTouchEnabled());

        runTo(at + 47);
        for (std::size_t row = 0; row < 5; ++row) {
            EXPECT_LT(market->bookTicks[row]->scaleX(), 1.f);
        }
        runTo(at + 48);
        for (std::size_t row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            const bool missing =
                std::find(c.missing.begin(), c.missing.end(), rowCategory[row]) != c.missing.end();
            EXPECT_FLOAT_EQ(market->bookTicks[row]->scaleX(), missing ? 0.f : 1.f);
            EXPECT_FLOAT_EQ(market->bookItems[row]->scaleX(), 1.f);
            EXPECT_FLOAT_EQ(market->bookCounts[row]->scaleX(), 1.f);
        }
        EXPECT_EQ(market->listBook->position(), designPoint(512, 384));
        EXPECT_FLOAT_EQ(market->listBook->scaleX(), 1.f);
        EXPECT_FLOAT_EQ(market->listDimmer->scaleX(), 1.f);
        EXPECT_FLOAT_EQ(market->closeButtonItem->scaleX(), 0.7f);

        if (!passes) {
            // Closed, the book lets shopping go on; the next touch anywhere
            // puts the arrow away.
            closeBook();
            EXPECT_TRUE(market->isScheduled(&MarketScene::flying));
            EXPECT_TRUE(market->backArrowSprite->isVisible());
            tap(300, 600);
            EXPECT_FALSE(market->backArrowSprite->isVisible());
            EXPECT_EQ(market->backArrowShown, 1000);
        }
    }
}

// From the check at C: stamp k presses ok mark k at C + k s, the mark before
// it shows then; at C + 6 s the last mark shows, the stamp leaves below the
// screen and the close button works again.
TEST_F(MarketCheckoutTest, FiveStampsOnePerSecondWithTheCloseButtonLockedUntilSixSeconds) {
    fillBasket();
    const std::uint64_t check = driveToTheFarEnd();
    EXPECT_EQ(market->checkoutReady, 1000);
    // The drive's own prompt for the bill, 0.5 s after it asked for the check.
    runTo(check + 30);
    EXPECT_EQ(framesOf("its time to pay the bill.m4a"), std::vector<std::uint64_t>{check + 30});

    const eng::Vec2 rest = designPoint(902, 374);
    for (std::uint64_t k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const std::uint64_t press = check + 60 * k;
        runTo(press - 1);
        EXPECT_EQ(market->stampCount, static_cast<int>(k - 1));
        if (k >= 2) {
            EXPECT_FALSE(market->okMarks[k - 2]->isVisible());
        }
        runTo(press);
        EXPECT_EQ(market->stampCount, static_cast<int>(k));
        if (k >= 2) {
            EXPECT_TRUE(market->okMarks[k - 2]->isVisible());
            // The stroke before ends at the rest on this frame.
            EXPECT_EQ(market->bigStamp->position(), rest);
        }
        EXPECT_FALSE(market->okMarks[k - 1]->isVisible());
        runTo(press + 18);
        EXPECT_EQ(market->bigStamp->position(), market->okMarks[k - 1]->position());
        if (k == 3) {
            // The close button is locked while the stamp works.
            EXPECT_FALSE(market->closeButtonMenu->isEnabled());
            const std::size_t clicks = effectCount("button.m4a");
            tap(centre(market->closeButtonItem));
            EXPECT_EQ(effectCount("button.m4a"), clicks);
        }
        runTo(press + 30);
        EXPECT_FLOAT_EQ(market->bigStamp->scaleX(), 0.8f);
        runTo(press + 42);
        EXPECT_FLOAT_EQ(market->bigStamp->scaleX(), 1.f);
        runTo(press + 59);
        EXPECT_LT(market->bigStamp->x(), rest.x);
        EXPECT_GT(market->bigStamp->x(), rest.x - 20.f);
    }
    EXPECT_FLOAT_EQ(market->listBook->scaleX(), 1.f);
    EXPECT_EQ(market->listCheckBusy, 10000);

    runTo(check + 359);
    EXPECT_FALSE(market->okMarks[4]->isVisible());
    EXPECT_FALSE(market->closeButtonMenu->isEnabled());
    runTo(check + 360);
    EXPECT_EQ(market->stampCount, 6);
    EXPECT_TRUE(market->okMarks[4]->isVisible());
    EXPECT_TRUE(market->closeButtonMenu->isEnabled());
    EXPECT_FALSE(market->isScheduled(&MarketScene::ok_method));
    runTo(check + 390);
    EXPECT_EQ(market->bigStamp->position(), eng::Vec2(825, market->okMarks[4]->y() - 400));
    // A stamp cue 0.1 s after every step, the leaving one too.
    EXPECT_EQ(framesOf(kStampCue), every(check + 6, 60, 6));

    // Closed now: the joystick goes, the hand points at the shopper.
    closeBook();
    EXPECT_FALSE(market->joystickBase->isVisible());
    EXPECT_FALSE(market->joystickKnob->isVisible());
    EXPECT_FALSE(market->bookButtonMenu->isEnabled());
    EXPECT_TRUE(market->tapHandSprite->isVisible());
    EXPECT_FLOAT_EQ(market->tapHandSprite->rotation(), -45.f);
    EXPECT_EQ(market->tapHandSprite->position(), designPoint(802, 360));
    runFrames(12);
    EXPECT_FLOAT_EQ(market->tapHandSprite->scaleX(), 1.2f);
    runFrames(12);
    EXPECT_FLOAT_EQ(market->tapHandSprite->scaleX(), 1.f);
    // No further check at the far end: the list is stamped.
    runFrames(120);
    EXPECT_EQ(market->farEndTriggered, 0);
}

// The checkout tap counts only on the shopper, only once the list is
// stamped, and starts one payment however often the shopper is tapped.
TEST_F(MarketCheckoutTest, CheckoutTapPaysOnceAndOnlyOnTheShopper) {
    // At the counter with a vegetable short: the check fails, and the
    // shopper takes no money.
    fillBasket({kVeg});
    eng::Sprite* body = plantShopper();
    driveToTheFarEnd();
    runFrames(60);
    closeBook();
    runFrames(70);
    ASSERT_TRUE(market->isTouchEnabled());
    tap(centre(body));
    runFrames(1);
    EXPECT_FALSE(market->isScheduled(&MarketScene::coinLoad));
    EXPECT_EQ(framesOf(kCoinCue), std::vector<std::uint64_t>{});

    // Back for the vegetables, and the list passes at the far end.
    putInBasket(kVeg, market->wantedCount(kVeg));
    driveToTheFarEnd();
    runFrames(420);
    closeBook();
    runFrames(70);
    ASSERT_TRUE(market->tapHandSprite->isVisible());
    const eng::Vec2 beside = centre(body) + eng::Vec2{0, 200};
    tap(beside);
    EXPECT_FALSE(market->isScheduled(&MarketScene::coinLoad));
    EXPECT_TRUE(market->tapHandSprite->isVisible());

    const std::uint64_t paid = tap(centre(body)) - 1;
    EXPECT_TRUE(market->isScheduled(&MarketScene::coinLoad));
    EXPECT_FALSE(market->tapHandSprite->isVisible());
    EXPECT_FALSE(market->isTouchEnabled());
    // Input back on (the pause panel does that) and the shopper tapped again,
    // before the first coin and after the last: still one coin each 0.5 s.
    market->touchON();
    runTo(paid + 10);
    tap(centre(body));
    runTo(paid + 330);
    market->touchON();
    tap(centre(body));
    runTo(paid + 400);
    EXPECT_EQ(market->coinCount, 10);
    EXPECT_EQ(framesOf(kCoinCue), every(paid + 6, 30, 10));
}

// After the tap at T: coin k at T + 0.5 k s, the bill at T + 6 s, the paid
// mark 1.9 s into the bill, the level-complete panel at T + 8.5 s; three
// stars within 6000 frames, two beyond.
TEST_F(MarketCheckoutTest, CoinsBillAndPaidStampThenTheLevelCompletePanel) {
    struct Case {
        int extraTicks; // frames waited before the tap
        bool threeStars;
    };
    for (const Case& c : {Case{0, true}, Case{6000, false}}) {
        SCOPED_TRACE(c.extraTicks);
        restartWithSeed(1);
        startShopping();
        fillBasket();
        eng::Sprite* body = plantShopper();
        driveToTheFarEnd();
        runFrames(370);
        closeBook();
        runFrames(70);
        runFrames(c.extraTicks);
        const std::uint64_t t = tap(centre(body)) - 1;

        for (std::uint64_t k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            eng::Sprite* coin = market->coins[k];
            runTo(t + 30 * k);
            EXPECT_EQ(market->coinCount, static_cast<int>(k));
            EXPECT_FLOAT_EQ(coin->scaleX(), 0.f);
            runTo(t + 30 * k + 12);
            EXPECT_FLOAT_EQ(coin->scaleX(), 1.f);
            EXPECT_EQ(coin->position(), designPoint(822, 280));
        }
        runTo(t + 329);
        EXPECT_NE(market->coins[10]->position(), eng::Vec2(515, 87));
        runTo(t + 330);
        for (std::size_t k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(market->coins[k]->position(),
                      eng::Vec2(k % 2 ? 509.f : 515.f, 5.f * static_cast<float>(k) + 37.f));
        }
        EXPECT_EQ(framesOf(kCoinCue), every(t + 6, 30, 10));
        EXPECT_FALSE(market->isScheduled(&MarketScene::coinLoad));

        const std::uint64_t bill = t + 360;
        runTo(bill - 1);
        EXPECT_FLOAT_EQ(market->billBook->scaleX(), 0.f);
        runTo(bill + 30);
        EXPECT_FLOAT_EQ(market->billBook->scaleX(), 1.f);
        runTo(bill + 90);
        EXPECT_EQ(market->stampSprite->position(), designPoint(569, 193));
        runTo(bill + 113);
        EXPECT_FALSE(market->paidSprite->isVisible());
        runTo(bill + 114);
        EXPECT_TRUE(market->paidSprite->isVisible());
        EXPECT_EQ(market->paidSprite->position(), designPoint(536, 185));
        runTo(bill + 120);
        EXPECT_EQ(framesOf(kStampCue).back(), bill + 120);

        runTo(bill + 149);
        EXPECT_EQ(market->completeLayer, nullptr);
        runTo(bill + 150);
        ASSERT_NE(market->completeLayer, nullptr);
        EXPECT_EQ(framesOf("firecraker.mp3"), std::vector<std::uint64_t>{bill + 150});
        // The bill's stamp is still on its way out.
        EXPECT_LT(market->stampSprite->x(), 2000.f);
        EXPECT_GT(market->stampSprite->x(), 569.f);
        runTo(bill + 150 + 190);
        EXPECT_EQ(market->stampSprite->position(), designPoint(2000, 193));
        EXPECT_EQ(market->frameTicks > 6000, !c.threeStars);
        EXPECT_TRUE(market->star1->isVisible());
        EXPECT_TRUE(market->star2->isVisible());
        EXPECT_EQ(market->star3->isVisible(), c.threeStars);
        EXPECT_EQ(framesOf("Star.m4a"), every(bill + 156, 60, c.threeStars ? 3 : 2));
    }
}

// The pile uses the horizontal design scale for x and the vertical one for
// y: in a 2048 x 1152 frame (scales 2 and 1.5) the two differ.
TEST_F(MarketCheckoutTest, CoinPileUsesEachAxisItsOwnScale) {
    makeEngine();
    engine->setDesignResolution(2048, 1152, eng::ResolutionPolicy::ExactFit);
    market = start<MarketScene>();
    ASSERT_NE(market, nullptr);
    runFrames(1);
    for (int k = 1; k <= 10; ++k) {
        market->coinLoad();
        runFrames(30);
    }
    for (std::size_t k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(market->coins[k]->x(), (k % 2 ? 509.f : 515.f) * 2.f);
        EXPECT_FLOAT_EQ(market->coins[k]->y(), (5.f * static_cast<float>(k) + 37.f) * 1.5f);
        EXPECT_FLOAT_EQ(market->coins[k]->scaleX(), 1.75f);
    }
    EXPECT_TRUE(market->isScheduled(&MarketScene::loadBill));
}

} // namespace
} // namespace chores::test

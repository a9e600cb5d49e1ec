// The far-end check, the stamping of the list and the checkout.
//
// Seconds after each trigger (frames at 60 Hz in brackets):
//
//   far-end check (C)   book back, ticks grow 0.8; a one-row prompt at once
//     passed            stamp k presses at C + k (k = 1..5), close button
//                       works again at C + 6 [360]
//   checkout tap (T)    coin k at T + 0.5 k (k = 1..10) [30 k]
//     bill (B)          B = T + 6 [360]: bill grows 0.5, stamp arrives 1.5,
//                       paid mark at B + 1.9 [114], level complete at B + 2.5
//                       [150] while the stamp is still leaving
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/kit/NodeActions.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"
#include "game/screens/SoundFile.h"

namespace chores {

using namespace market;

void MarketScene::finalMenuCardOpen() {
    if (listCheckBusy != 0) return;
    listCheckBusy = kCheckBusy;
    touchOFF();
    scheduleOnce(&MarketScene::touchOFF, kTouchOffAgain);
    eng::Engine::get().audio().stopAllEffects();
    stopAllActions();

    // The book as the list left it, grown again in the middle of the screen.
    const float u = designScale();
    for (eng::Sprite* s : {listDimmer, listBook}) {
        if (!s) continue; // the list is drawn before shopping can reach the far end
        s->runAction(eng::MoveTo::create(kBookMove, designPoint(kListCentre)));
        s->runAction(eng::ScaleTo::create(kBookGrow, designScaleX(), designScaleY()));
    }
    for (eng::Sprite* s : bookItems) scaleTo(s, kRowGrow, u);
    scaleTo(closeButtonItem, kRowGrow, kCloseScale * u);
    for (eng::Label* l : bookCounts) scaleTo(l, kRowGrow, u);

    int missing = 0;
    const char* prompt = nullptr;
    for (std::size_t row = 0; row < kListRows.size(); ++row) {
        const int category = kListRows[row].category;
        if (categoryComplete(category)) {
            scaleTo(bookTicks[row], kTickGrow, u);
            continue;
        }
        ++missing;
        for (const MissingPrompt& m : kMissingPrompts)
            if (m.category == category) prompt = m.file;
    }
    // Only a single missing row is named; the toy row has no prompt of its own.
    if (missing == 1 && prompt) eng::Engine::get().audio().playEffect(prompt);

    if (missing == 0 && stampCount <= kStampRows) {
        checkoutReady = kCheckoutReady;
        if (closeButtonMenu) closeButtonMenu->setEnabled(false);
        schedule(&MarketScene::ok_method, kStampEvery);
    } else {
        backArrowSprite->setVisible(true);
        backArrowShown = 1;
    }

    unschedule(&MarketScene::flying);
}

void MarketScene::ok_method() {
    ++stampCount;
    scheduleOnce(&SoundFile::stamp, kCueDelay);
    const int k = stampCount;
    const float u = designScale();
    if (k >= 1 && k <= kStampRows) {
        const eng::Vec2 mark = okMarks[static_cast<std::size_t>(k - 1)]->position();
        bigStamp->runAction(eng::Sequence::create({
            eng::MoveTo::create(kStampMove, mark),
            eng::ScaleTo::create(kStampPress, kStampPressScale * u),
            eng::ScaleTo::create(kStampPress, u),
            eng::MoveTo::create(kStampMove, designPoint(kBigStampRest)),
        }));
        // The mark of the row before shows as the stamp moves on.
        if (k >= 2) okMarks[static_cast<std::size_t>(k - 2)]->setVisible(true);
        return;
    }
    okMarks[kStampRows - 1]->setVisible(true);
    const eng::Vec2 away{kBigStampAwayX * designScaleX(),
                         okMarks[kStampRows - 1]->y() - kBigStampAwayDrop * designScaleY()};
    bigStamp->runAction(eng::MoveTo::create(kStampLeave, away));
    unschedule(&MarketScene::ok_method);
    if (closeButtonMenu) closeButtonMenu->setEnabled(true);
}

void MarketScene::tapHand() {
    tapHandSprite->setVisible(true);
    tapHandSprite->setRotation(kTapHandTilt);
    tapHandSprite->setPosition(designPoint(kTapHand));
    const float u = designScale();
    tapHandSprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kTapHandBeat, kTapHandPulse * u), eng::ScaleTo::create(kTapHandBeat, u)})));
}

// The shopper's body is in the world layer with the rest of the figure, so
// `q` and its box share one space. The payment starts once: a second tap
// (input comes back with card_method or the pause panel while the coins
// fall) would otherwise count coins past the tenth, of which there are none.
void MarketScene::checkoutTap(eng::Vec2 q) {
    if (checkoutReady != kCheckoutReady) return;
    const eng::Sprite* body = shopperParts[kBody];
    if (!body || !body->boundingBox().containsPoint(q)) return;
    if (coinCount != 0 || isScheduled(&MarketScene::coinLoad)) return;
    tapHandSprite->setVisible(false);
    touchOFF();
    schedule(&MarketScene::coinLoad, kCoinEvery);
}

void MarketScene::coinLoad() {
    if (coinCount >= kCoinTotal) {
        unschedule(&MarketScene::coinLoad);
        return;
    }
    const int k = ++coinCount;
    scheduleOnce(&SoundFile::coin, kCueDelay);
    const float x = (k % 2 == 1 ? kCoinOddX : kCoinEvenX) * designScaleX();
    const float y = (kCoinStep * static_cast<float>(k) + kCoinBase) * designScaleY();
    coins[static_cast<std::size_t>(k)]->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(kCoinGrow, designScale()), eng::MoveTo::create(kCoinDrop, {x, y})}));
    if (k == kCoinTotal) {
        unschedule(&MarketScene::coinLoad);
        scheduleOnce(&MarketScene::loadBill, kBillLater);
    }
}

void MarketScene::loadBill() {
    const float u = designScale();
    billBook->runAction(eng::ScaleTo::create(kBillGrow, u));
    stampSprite->runAction(eng::Sequence::create({
        eng::MoveTo::create(kBillStampMove, designPoint(kBillStampAt)),
        eng::ScaleTo::create(kStampPress, kStampPressScale * u),
        eng::ScaleTo::create(kStampPress, u),
        eng::CallFunc::create(this, &MarketScene::method_paid),
        eng::MoveTo::create(kBillStampLeave, designPoint(kBillStampAway)),
    }));
    scheduleOnce(&LevelChrome::levelComplete, kCompleteAfterBill);
}

void MarketScene::method_paid() {
    scheduleOnce(&SoundFile::stamp, kCueDelay);
    paidSprite->setVisible(true);
}

} // namespace chores

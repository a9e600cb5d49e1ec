// The far-end check, the stamping of the list and the checkout.
#include "game/levels/market/MarketScene.h"

namespace chores {

// The drive calls this when the trolley is pushed against the right end. For
// now it only ends the drive; the check itself (reopening the book with its
// ticks, the prompt, the verdict) arrives with the checkout work.
void MarketScene::finalMenuCardOpen() {
    unschedule(&MarketScene::flying);
}

// The hand pointing at the shopper at the counter, after a stamped list's
// book is closed; arrives with the checkout work.
void MarketScene::tapHand() {}

} // namespace chores

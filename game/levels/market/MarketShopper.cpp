// The shopper figure, its walks and its expressions.
#include "game/levels/market/MarketScene.h"

namespace chores {

// The walk-in beside the trolley during the opening. The figure arrives with
// the shopper work; until then the trolley glides in alone.
void MarketScene::charMoveFirst() {}

// The walk to the counter when shopping starts; arrives with the shopper work.
void MarketScene::charMoveSecond() {}

} // namespace chores

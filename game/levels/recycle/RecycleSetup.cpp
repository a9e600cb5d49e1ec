// The recycling level's stage: the bins, their drop zones, the litter, the
// deal and the blinking.
#include "engine/actions/Animate.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/levels/recycle/RecycleArea.h"
#include "game/levels/recycle/RecycleTables.h"

#include <string>

namespace chores {

using namespace recycle;

namespace {} // namespace

// The chrome has made the settings layer 25 points down and turned on the
// back key and multi-touch; the panel goes over all this.
void RecycleArea::buildLevel() {
    touchActive = 0;
    // Tags follow creation order, so kLitter must stay in item-number order: bottle 1 gets 1000,
    // fruit 1 gets 1003, paper 3 gets 1008, and the counter ends at 1009.
    nextItemTag = kFirstItemTag;
    MOVE_TAG = 0;
    ITEM_MOVE = 0;
    ITEM_ID = 0;
    blinkTurn = 0;
    tasksDone = 0;

    backGround = fullScreenBackground("BackGround.png");
    addChild(backGround, 0);

    const float u = designScale();
    for (const Bin& b : kBins) {
        eng::Sprite* bin = eng::Sprite::create(b.faces[kResting]);
        bin->setPosition(designPoint(b.at));
        bin->setScale(u);
        addChild(bin, 0);
        // The row's member pointer picks the field, so the first row fills dustBin1.
        this->*b.sprite = bin;
    }
    for (const Bin& b : kBins) {
        eng::Sprite* zone = eng::Sprite::create("Icon.png");
        zone->setPosition(designPoint(b.zoneAt));
        // Unlike the bins, a zone takes the two axis scales separately, so its box stretches with
        // the screen as its position does.
        zone->setScale(b.zoneScale.x * designScaleX(), b.zoneScale.y * designScaleY());
        addChild(zone, 0);
        zone->setVisible(false);
        this->*b.zone = zone;
    }
    // Not placed yet: the deal does that.
    for (const Litter& l : kLitter) {
        for (int k = 1; k <= 3; ++k) {
            eng::Sprite* s = eng::Sprite::create(numberedImage(l.imagePrefix, k));
            s->setScale(u);
            s->setTag(nextItemTag++);
            addChild(s, 0);
            (this->*l.sprites)[static_cast<std::size_t>(k - 1)] = s;
        }
    }
}

void RecycleArea::startLevel() {
    // Needs the sprites from buildLevel, and gives the litter its first positions and home points.
    random_item_set();
    schedule(&RecycleArea::eye_anim, kBlinkEvery);
}

eng::Sprite* RecycleArea::item(int n) const {
    if (n < 1 || n > kItemCount) return nullptr;
    // Three items per kind: item 6 gives row (6 - 1) / 3 = 1, the fruits, and index 5 % 3 = 2, the
    // third one.
    return (this->*litterOf(n).sprites)[static_cast<std::size_t>((n - 1) % 3)];
}

eng::Vec2 RecycleArea::fetchHomePoint(int n) const {
    // Slot 0 is unused; a number outside 1..9 yields a default vector instead of reading past the
    // array.
    return n >= 1 && n <= kItemCount ? homePoint[static_cast<std::size_t>(n)] : eng::Vec2{};
}

void RecycleArea::random_item_set() {
    const std::uint32_t layoutIndex = eng::Engine::get().random().next() % 3; // layout L - 1
    const std::array<eng::Vec2, kItemCount>& spots = kLayouts[layoutIndex];
    for (int n = 1; n <= kItemCount; ++n) {
        eng::Sprite* s = item(n);
        s->setPosition(designPoint(spots[static_cast<std::size_t>(n - 1)]));
        // Read back from the sprite, so home points are in converted layer points, not the table's
        // design points.
        homePoint[static_cast<std::size_t>(n)] = s->position();
    }
}

void RecycleArea::eye_anim() {
    int b = 0;
    // From 0 the turn goes to 1 (bin 0), then 2 (bin 1), then 3, which wraps to 0 and blinks bin
    // 2.
    ++blinkTurn;
    if (blinkTurn == 1) {
        b = 0;
    } else if (blinkTurn == 2) {
        b = 1;
    } else {
        blinkTurn = 0;
        b = 2;
    }
    const std::array<const char*, 3>& f = kBins[b].faces;
    // Ends on the resting face, also when the mouth was open.
    (this->*kBins[b].sprite)
        ->runAction(
            eng::Animate::create({f[kEyesShut], f[kResting], f[kEyesShut], f[kResting]}, kBlinkFrame));
}

void RecycleArea::describeState(StateWriter& w) const {
    LevelChrome::describeState(w);
    using R = RecycleArea;
    // RecycleState is a private base, so these member pointers can be formed only within the
    // class's own code.
    static constexpr IntField<R> kFields[] = {
        {"touchActive", &R::touchActive}, {"nextItemTag", &R::nextItemTag}, {"ITEM_MOVE", &R::ITEM_MOVE},
        {"ITEM_ID", &R::ITEM_ID},         {"blinkTurn", &R::blinkTurn},
    };
    writeFields(w, *this, kFields);
}

} // namespace chores

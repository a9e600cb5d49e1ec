// Picking articles from the shelves and dropping them into the trolley.
//
// A touch on a shelf article lifts a copy of it (never the article itself),
// which follows the finger. Where the finger lifts decides its fate:
//
//   copy                          over the basket          anywhere else
//   listed and still wanted       flies into the next      back to the shelf,
//                                 slot, Correct + thanku   silently
//   wrong article, or enough of   back to the shelf,       back to the shelf,
//   it already                    inCorrect                inCorrect
//
// A copy that went back stays in the world layer at scale 0 and its entry in
// trolleyItems is taken by the next pick. Entries 1 .. nextItemSlot - 1 are
// the basket's load plus the copy in the hand (and copies a second finger
// left behind): the drive carries them all.
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"
#include "game/screens/SoundFile.h"

#include <string>

namespace chores {

namespace {

using namespace market;

// The copy rules of a category code, or null for a code outside 1..5.
const CopyKind* copyKind(int category) {
    for (const CopyKind& k : kCopyKinds)
        if (k.category == category) return &k;
    return nullptr;
}

} // namespace

void MarketScene::pickArticle(eng::Vec2 q) {
    const CopyKind* picked = nullptr;
    int number = 0;
    for (const CopyKind& kind : kCopyKinds) {
        std::span<eng::Sprite*> items = shelfItems(kind.category);
        for (std::size_t n = 1; n < items.size() && !picked; ++n) {
            if (items[n] && items[n]->boundingBox().containsPoint(q)) {
                picked = &kind;
                number = static_cast<int>(n);
            }
        }
        if (picked) break;
    }
    if (!picked) return;
    // A full trolleyItems gives no copy at all: the entry it would take does
    // not exist. Only copies a second finger left behind can fill it.
    if (nextItemSlot < 1 || nextItemSlot > kTrolleyCapacity) return;

    const std::size_t n = static_cast<std::size_t>(number);
    if (picked->names && n <= picked->nameCount) eng::Engine::get().audio().playEffect(picked->names[n - 1]);
    pickedCategory = picked->category;
    pickedIndex = number;

    eng::Sprite* copy = eng::Sprite::create(numberedImage(picked->imagePrefix, number));
    trolleyItems[static_cast<std::size_t>(nextItemSlot)] = copy;
    copy->setPosition(shelfHomes(picked->category)[n]);
    copy->setScale(0.f);
    copy->setTag(nextItemTag);
    worldLayer->addChild(copy, kCopyZ);
    copy->runAction(eng::ScaleTo::create(kCopyGrow, designScale()));

    draggedIndex = number;
    draggedTag = nextItemTag;
    ++nextItemTag;
    ++nextItemSlot;
}

void MarketScene::dragCopy(eng::Vec2 q) {
    if (draggedTag == 0) return;
    if (eng::Node* copy = worldLayer->getChildByTag(draggedTag)) copy->setPosition(q);
}

void MarketScene::dropCopy(eng::Vec2 q) {
    if (draggedTag == 0) return;
    const CopyKind* kind = copyKind(pickedCategory);
    eng::Node* copy = worldLayer->getChildByTag(draggedTag);
    if (!kind) {
        draggedTag = 0;
        return;
    }
    int& next = record(pickedCategory)->next;
    const bool acceptable =
        pickedIndex == listedArticle(pickedCategory) && wantedCount(pickedCategory) >= next;

    if (acceptable && basketMarker->boundingBox().containsPoint(q)) {
        ++next;
        ++basketCount;
        if (copy && basketCount >= 1 && basketCount < static_cast<int>(basketSlots.size())) {
            // The landing passes its category on itself: copies land in the
            // order they were dropped, but the category is the copy's own.
            const int category = pickedCategory;
            eng::RefPtr<MarketScene> self(this);
            copy->runAction(eng::Sequence::create({
                eng::MoveTo::create(kCopyFlight, basketSlots[static_cast<std::size_t>(basketCount)]),
                eng::ScaleTo::create(kCopyShrink, kLandedScale * designScale()),
                eng::CallFunc::create([self, category] { self->reoderSprite(category); }),
            }));
        }
        scheduleOnce(&SoundFile::Correct, kCueDelay);
        scheduleOnce(&SoundFile::thanku, kCueDelay);
        trolly_Partical();
    } else {
        returnCopy(copy);
        if (!acceptable) scheduleOnce(&SoundFile::inCorrect, kCueDelay);
    }
    draggedTag = 0;
}

void MarketScene::returnCopy(eng::Node* copy) {
    --nextItemSlot;
    std::span<eng::Vec2> homes = shelfHomes(pickedCategory);
    const std::size_t n = static_cast<std::size_t>(draggedIndex);
    if (!copy || n < 1 || n >= homes.size()) return;
    copy->runAction(eng::Spawn::create(
        {eng::MoveTo::create(kCopyFlight, homes[n]), eng::ScaleTo::create(kCopyFlight, 0.f)}));
}

void MarketScene::reoderSprite(int code) {
    if (landedCount >= 1 && landedCount <= kTrolleyCapacity) {
        if (eng::Sprite* landed = trolleyItems[static_cast<std::size_t>(landedCount)])
            landed->setZOrder(kLandedZ);
    }
    ++landedCount;
    Category* counted = record(code);
    if (!counted) return;
    ++counted->collected;
    updateListCount(code);
}

void MarketScene::trolly_Partical() {
    trolleyParticle = eng::ParticleSystem::create("dogIsClean.plist");
    trolleyParticle->setPosition(designPoint(kTrolleyParticle));
    trolleyParticle->setScale(designScale());
    addChild(trolleyParticle, kSparkleZ);
}

} // namespace chores

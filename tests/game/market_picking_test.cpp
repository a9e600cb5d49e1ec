// Picking articles: the copy a shelf gives, where it may be dropped, the
// basket's counts and labels, a second finger, a full trolleyItems and a
// cancelled touch.
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "tests/game/market_harness.h"

#include <string>
#include <vector>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

constexpr int kVeg = 1, kFruit = 2, kToy = 3, kDrink = 4, kDress = 5;
const char* const kCorrect = "Items in Bucket.m4a";
const char* const kThanks = "thank you.m4a";
const char* const kIncorrect = "incorrect 2.m4a";

class MarketPickingTest : public MarketHarness {
  protected:
    void SetUp() override {
        MarketHarness::SetUp();
        addShelfArt();
        // The art is read when the level builds its shelves: the level
        // starts again, with a list of one of each.
        startShoppingWith(kOneOfEach);
    }
    // Listed: vegetable 5, fruit 3, toy 7, drink 6, dress 2.
    static constexpr ShoppingList kOneOfEach{{0, 5, 3, 7, 6, 2}, {0, 1, 1, 1, 1, 1}};
    static constexpr ShoppingList kTwoVegetables{{0, 5, 3, 7, 6, 2}, {0, 2, 1, 1, 1, 1}};
    int nextOf(int category) const { return market->category(category)->next; }
    int collected(int category) const { return market->category(category)->collected; }

    // Puts the trolley (and the basket with its load) at floor x at once,
    // then runs a frame so the floor scrolls there.
    void park(float x) {
        const float dx = x - trolleyX();
        for (eng::Node* n :
             {market->trolleyBack, market->trolleyFront, market->trolleyShadow, market->wheelLeft,
              market->wheelRight, market->smallWheelLeft, market->smallWheelRight, market->basketMarker})
            n->setPosition(n->x() + dx, n->y());
        for (int i = 1; i < market->nextItemSlot; ++i)
            if (eng::Sprite* s = market->trolleyItems[static_cast<std::size_t>(i)])
                s->setPosition(s->x() + dx, s->y());
        runFrames(1);
    }
    eng::Vec2 articleAt(int category, int n) const { return centre(market->shelfItems(category)[n]); }
    eng::Vec2 basket() const { return centre(market->basketMarker); }
    static constexpr eng::Vec2 kOutside{300, 700};

    // A finger down on an article; the copy it lifted, or null.
    eng::Sprite* pick(int category, int n, int finger = 0) {
        const int slot = market->nextItemSlot;
        const eng::Vec2 p = articleAt(category, n);
        down(p.x, p.y, finger);
        runFrames(1);
        if (market->nextItemSlot != slot + 1) return nullptr;
        return market->trolleyItems[static_cast<std::size_t>(slot)];
    }
    void carry(eng::Vec2 to, int finger = 0) {
        move(to.x, to.y, finger);
        runFrames(1);
    }
    // Moves the copy over `to` and lifts there; returns the frame of the drop.
    std::uint64_t drop(eng::Vec2 to, int finger = 0) {
        carry(to, finger);
        up(to.x, to.y, finger);
        runFrames(1);
        return frameCount();
    }
    std::vector<std::string> effectsIn(std::uint64_t from, std::uint64_t to) const {
        std::vector<std::string> out;
        for (const SoundEvent& e : soundsOf(Kind::EffectPlay))
            if (e.frame >= from && e.frame <= to) out.push_back(e.event.file);
        return out;
    }
    std::vector<std::string> effectsAt(std::uint64_t frame) const { return effectsIn(frame, frame); }
};

// The copy is a new sprite of the copy image, grown from the article's
// place in 0.3 s; vegetables and fruit say their name, the rest are quiet.
TEST_F(MarketPickingTest, PickedCopyTakesTheArticlesPlaceImageAndName) {
    struct Case {
        int category, n;
        const char* image;
        const char* name; // null: none
    };
    const Case cases[] = {
        {kVeg, 1, "vegetable_1.png", "Pumpkin.m4a"},  {kVeg, 4, "vegetable_4.png", "carrot.m4a"},
        {kVeg, 8, "vegetable_8.png", "Tomatoes.m4a"}, {kFruit, 1, "Fruit_1.png", "Apple.m4a"},
        {kFruit, 6, "Fruit_6.png", "Pineaaple.m4a"},  {kToy, 10, "toy_10.png", nullptr},
        {kDrink, 1, "colddrink_1.png", nullptr},      {kDrink, 9, "colddrink_9.png", nullptr},
        {kDress, 5, "cloth_5.png", nullptr},
    };
    int tag = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        park(shelfMiddle(c.category));
        const std::size_t before = sounds.size();
        eng::Sprite* copy = pick(c.category, c.n);
        ASSERT_NE(copy, nullptr);
        const std::uint64_t picked = frameCount();
        EXPECT_EQ(effectsAt(picked), c.name ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        EXPECT_EQ(sounds.size() - before, c.name ? 1u : 0u);
        EXPECT_EQ(copy->imageName(), c.image);
        EXPECT_EQ(copy->parent(), market->worldLayer);
        EXPECT_EQ(copy->zOrder(), 200);
        EXPECT_EQ(copy->tag(), tag);
        EXPECT_EQ(market->draggedTag, tag);
        EXPECT_EQ(market->nextItemTag, tag + 1);
        EXPECT_EQ(market->pickedCategory, c.category);
        EXPECT_EQ(market->pickedIndex, c.n);
        EXPECT_EQ(market->draggedIndex, c.n);
        EXPECT_EQ(copy->position(), market->shelfHomes(c.category)[static_cast<std::size_t>(c.n)]);
        runTo(picked + 17);
        EXPECT_GT(copy->scaleX(), 0.f);
        EXPECT_LT(copy->scaleX(), 1.f);
        runTo(picked + 18);
        EXPECT_FLOAT_EQ(copy->scaleX(), 1.f);
        // The copy follows the finger in the floor's space.
        const eng::Vec2 to{600, 420};
        carry(to);
        EXPECT_EQ(copy->position(), market->worldLayer->convertToNodeSpace(to));
        drop(kOutside);
        runFrames(20);
        ++tag;
    }
    EXPECT_EQ(market->nextItemSlot, 1); // every copy went back and freed its entry
}

TEST_F(MarketPickingTest, FirstShelfInCategoryOrderWinsAnOverlap) {
    park(shelfMiddle(kFruit));
    // A vegetable and a toy moved onto fruit 2: vegetables are examined first.
    const eng::Vec2 fruit = market->shelfItems(kFruit)[2]->position();
    market->shelfItems(kToy)[4]->setPosition(fruit);
    market->shelfItems(kVeg)[7]->setPosition(fruit);
    eng::Sprite* copy = pick(kFruit, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->imageName(), "vegetable_7.png");
    EXPECT_EQ(market->pickedCategory, kVeg);
    // The copy grows from the vegetable's own home, not where it was put.
    EXPECT_EQ(copy->position(), market->shelfHomes(kVeg)[7]);
}

TEST_F(MarketPickingTest, ShelvesGiveNothingBeforeTheListWasRead) {
    restartWithSeed(1);
    runTo(kGameStartFrame);
    ASSERT_TRUE(market->isTouchEnabled());
    tap(articleAt(kVeg, 1));
    EXPECT_EQ(market->nextItemSlot, 1);
    EXPECT_EQ(market->draggedTag, 0);
    EXPECT_EQ(effectCount("Pumpkin.m4a"), 0u);
}

// The drop rules, in one basket: only a listed article still wanted is
// taken, and only over the basket.
TEST_F(MarketPickingTest, DropAcceptsOnlyTheListedArticleStillWantedOverTheBasket) {
    struct Case {
        const char* what;
        int n;       // vegetable number; 5 is listed
        int taken;   // already accepted
        bool basket; // dropped over the basket, else outside
        bool accepted;
        std::vector<std::string> cues; // at the drop + 0.1 s
    };
    const Case cases[] = {
        {"listed, over the basket", 5, 0, true, true, {kCorrect, kThanks}},
        {"listed, outside: back, silently", 5, 1, false, false, {}},
        {"wrong number, over the basket", 3, 1, true, false, {kIncorrect}},
        {"wrong number, outside", 8, 1, false, false, {kIncorrect}},
        {"listed, second of two", 5, 1, true, true, {kCorrect, kThanks}},
        {"listed, count reached", 5, 2, true, false, {kIncorrect}},
        {"listed, count reached, outside", 5, 2, false, false, {kIncorrect}},
    };
    startShoppingWith(kTwoVegetables);
    int basketCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(nextOf(kVeg), c.taken + 1);
        const int slot = market->nextItemSlot;
        eng::Sprite* copy = pick(kVeg, c.n);
        ASSERT_NE(copy, nullptr);
        const std::uint64_t dropped = drop(c.basket ? basket() : kOutside);
        EXPECT_EQ(market->draggedTag, 0);
        runTo(dropped + 6);
        EXPECT_EQ(effectsIn(dropped, dropped + 5), std::vector<std::string>{});
        EXPECT_EQ(effectsAt(dropped + 6), c.cues);
        runTo(dropped + 40);
        if (c.accepted) {
            ++basketCount;
            EXPECT_EQ(market->nextItemSlot, slot + 1); // the copy keeps its entry
            EXPECT_EQ(nextOf(kVeg), c.taken + 2);
            EXPECT_EQ(copy->position(), market->basketSlots[static_cast<std::size_t>(basketCount)]);
            EXPECT_FLOAT_EQ(copy->scaleX(), 0.4f);
            EXPECT_EQ(copy->zOrder(), 12);
            ASSERT_NE(market->trolleyParticle, nullptr);
            EXPECT_EQ(market->trolleyParticle->parent(), market);
            EXPECT_EQ(market->trolleyParticle->zOrder(), 4000);
            EXPECT_EQ(market->trolleyParticle->position(), eng::Vec2(555, 181));
        } else {
            EXPECT_EQ(market->nextItemSlot, slot); // the entry goes to the next pick
            EXPECT_EQ(nextOf(kVeg), c.taken + 1);
            EXPECT_EQ(copy->position(), market->shelfHomes(kVeg)[static_cast<std::size_t>(c.n)]);
            EXPECT_FLOAT_EQ(copy->scaleX(), 0.f);
            EXPECT_EQ(copy->parent(), market->worldLayer); // stays, unseen
        }
        EXPECT_EQ(market->basketCount, basketCount);
        EXPECT_EQ(collected(kVeg), basketCount);
    }
}

// Each landing counts when it ends (0.6 s after the drop): the row's book
// and note labels count down to 0, and a complete category sparkles.
TEST_F(MarketPickingTest, LabelsCountDownToZeroAsCopiesLand) {
    struct Case {
        int category, article;
        std::size_t row; // list rows: vegetable, toy, fruit, drink, dress
    };
    const Case cases[] = {{kVeg, 2, 0}, {kFruit, 4, 2}, {kToy, 9, 1}, {kDrink, 4, 3}, {kDress, 3, 4}};
    startShoppingWith({{0, 2, 4, 9, 4, 3}, {0, 2, 2, 2, 2, 2}});
    int landed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        park(shelfMiddle(c.category));
        for (int left : {1, 0}) {
            const eng::ParticleSystem* sparkle = market->categoryDoneParticle;
            pick(c.category, c.article);
            const std::uint64_t dropped = drop(basket());
            runTo(dropped + 35);
            EXPECT_EQ(collected(c.category), 1 - left);
            runTo(dropped + 36);
            ++landed;
            EXPECT_EQ(market->landedCount, landed + 1);
            EXPECT_EQ(collected(c.category), 2 - left);
            const std::string text = "X " + std::to_string(left);
            EXPECT_EQ(market->bookCounts[c.row]->string(), text);
            EXPECT_EQ(market->noteCounts[c.row]->string(), text);
            EXPECT_EQ(market->categoryDoneParticle != sparkle, left == 0);
            if (left == 0) {
                ASSERT_NE(market->categoryDoneParticle, nullptr);
                EXPECT_EQ(market->categoryDoneParticle->parent(), market->hudLayer);
                EXPECT_EQ(market->categoryDoneParticle->zOrder(), 4000);
                EXPECT_EQ(market->categoryDoneParticle->position(), eng::Vec2(930, 133));
            }
        }
        EXPECT_TRUE(market->categoryComplete(c.category));
        // A third copy of it is refused: the label never goes below 0.
        pick(c.category, c.article);
        const std::uint64_t dropped = drop(basket());
        runTo(dropped + 6);
        EXPECT_EQ(effectsAt(dropped + 6), std::vector<std::string>{kIncorrect});
        runTo(dropped + 40);
        EXPECT_EQ(market->bookCounts[c.row]->string(), "X 0");
    }
    EXPECT_EQ(market->basketCount, 10);
    EXPECT_EQ(market->nextItemSlot, 11);
}

// A second finger on a shelf while a copy is in hand starts a new copy; the
// first one stays where it was left, keeps its entry, and rides along.
TEST_F(MarketPickingTest, SecondFingersCopyLeavesTheFirstBehindToBeCarried) {
    startShoppingWith(kTwoVegetables);
    eng::Sprite* first = pick(kVeg, 5, 0);
    ASSERT_NE(first, nullptr);
    const eng::Vec2 left{700, 330};
    carry(left, 0);
    const eng::Vec2 leftAt = first->position();
    eng::Sprite* second = pick(kVeg, 5, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(market->nextItemSlot, 3);
    EXPECT_EQ(market->draggedTag, second->tag());

    // Any finger's move carries the copy in hand: the second one.
    carry({650, 350}, 0);
    EXPECT_EQ(first->position(), leftAt);
    const std::uint64_t dropped = drop(basket(), 1);
    runTo(dropped + 6);
    EXPECT_EQ(effectsAt(dropped + 6), (std::vector<std::string>{kCorrect, kThanks}));
    up(left.x, left.y, 0); // nothing in hand any more: nothing happens
    runFrames(1);
    runTo(dropped + 40);
    EXPECT_EQ(market->nextItemSlot, 3);
    EXPECT_EQ(market->trolleyItems[1], first);
    EXPECT_EQ(first->position(), leftAt);
    EXPECT_FLOAT_EQ(first->scaleX(), 1.f);
    // The landing sinks entry landedCount into the basket, which is the
    // copy left behind, not the one that landed.
    EXPECT_EQ(first->zOrder(), 12);
    EXPECT_EQ(second->zOrder(), 200);
    EXPECT_EQ(effectCount(kIncorrect), 0u);

    // Driving carries it with the basket.
    const float basketX = market->basketMarker->x();
    holdStick();
    moveStick(50, 0);
    runFrames(20);
    releaseStick(50, 0);
    const float moved = market->basketMarker->x() - basketX;
    EXPECT_GT(moved, 0.f);
    EXPECT_FLOAT_EQ(first->x(), leftAt.x + moved);
    EXPECT_FLOAT_EQ(second->x(), market->basketSlots[1].x);
}

// Copies left behind by a second finger keep their entries; trolleyItems
// has 100, and once they are all taken a shelf gives no more copies.
TEST_F(MarketPickingTest, FullTrolleyItemsRefusesFurtherPicks) {
    const eng::Vec2 aside{800, 420};
    for (int i = 1; i <= 99; ++i) {
        pick(kVeg, 1, 0); // this copy is left behind
        carry(aside, 0);
        pick(kVeg, 1, 1);              // when this one is lifted,
        up(kOutside.x, kOutside.y, 0); // which goes back when the first finger lifts
        runFrames(1);
        up(kOutside.x, kOutside.y, 1);
        runFrames(1);
        ASSERT_EQ(market->nextItemSlot, i + 1) << "round " << i;
    }
    // The hundredth entry: a listed copy into the basket keeps it.
    eng::Sprite* last = pick(kVeg, 5);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(market->trolleyItems[100], last);
    drop(basket());
    runFrames(40);
    ASSERT_EQ(market->nextItemSlot, 101);
    ASSERT_EQ(market->basketCount, 1);

    const int tag = market->nextItemTag;
    const std::size_t before = sounds.size();
    const std::size_t children = market->worldLayer->childCount();
    EXPECT_EQ(pick(kVeg, 1), nullptr);
    EXPECT_EQ(market->nextItemSlot, 101);
    EXPECT_EQ(market->nextItemTag, tag);
    EXPECT_EQ(market->draggedTag, 0);
    EXPECT_EQ(market->worldLayer->childCount(), children);
    const std::uint64_t lifted = drop(basket());
    runTo(lifted + 10);
    EXPECT_EQ(sounds.size(), before); // no name, no cue
    EXPECT_EQ(market->basketCount, 1);

    // The drive still carries every entry, the hundredth included.
    const float offset = last->x() - market->basketMarker->x();
    const float basketX = market->basketMarker->x();
    holdStick();
    moveStick(50, 0);
    runFrames(10);
    EXPECT_GT(market->basketMarker->x(), basketX);
    EXPECT_FLOAT_EQ(last->x() - market->basketMarker->x(), offset);
    EXPECT_FLOAT_EQ(market->trolleyItems[99]->x(), market->trolleyItems[1]->x());
}

// The engine may cancel a touch (a call comes in, a finger goes down twice):
// the joystick lets go and the cart stops, and a copy in hand goes back.
TEST_F(MarketPickingTest, CancelledTouchReleasesTheStickAndReturnsTheCopy) {
    holdStick();
    moveStick(50, 0);
    runFrames(5);
    ASSERT_EQ(market->cartSoundIdle, 0);
    const int loop = market->cartEffectId;
    const eng::Vec2 p = stick(50, 0);
    cancel(p.x, p.y);
    runFrames(1);
    EXPECT_EQ(market->joystickHeld, 0);
    EXPECT_FLOAT_EQ(market->stepX, 0.f);
    EXPECT_EQ(market->cartSoundIdle, 1);
    EXPECT_EQ(market->joystickKnob->position(), market->joystickCentre);
    ASSERT_EQ(soundsOf(Kind::EffectStop).back().event.id, loop);
    EXPECT_EQ(soundsOf(Kind::EffectStop).back().frame, frameCount());
    const float x = trolleyX();
    runFrames(10);
    EXPECT_FLOAT_EQ(trolleyX(), x);

    // A listed copy held over the basket: a cancel is not a drop.
    eng::Sprite* copy = pick(kVeg, 5);
    ASSERT_NE(copy, nullptr);
    carry(basket());
    const std::size_t before = sounds.size();
    cancel(basket().x, basket().y);
    runFrames(1);
    const std::uint64_t cancelled = frameCount();
    EXPECT_EQ(market->draggedTag, 0);
    EXPECT_EQ(market->nextItemSlot, 1);
    runTo(cancelled + 20);
    EXPECT_EQ(copy->position(), market->shelfHomes(kVeg)[5]);
    EXPECT_FLOAT_EQ(copy->scaleX(), 0.f);
    EXPECT_EQ(market->basketCount, 0);
    EXPECT_EQ(nextOf(kVeg), 1);
    EXPECT_EQ(sounds.size(), before);
    // The shelf gives it again, into the same entry.
    EXPECT_NE(pick(kVeg, 5), nullptr);
    EXPECT_EQ(market->nextItemSlot, 2);
}

} // namespace
} // namespace chores::test

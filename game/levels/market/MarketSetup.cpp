// The supermarket's stage: every long-lived node, the opening glide-in, the
// input switch and the per-frame update.
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"

#include <string>
#include <utility>

namespace chores {

std::int32_t I5_Height = 0;

namespace {

using namespace market;

eng::Sprite* addSprite(eng::Node* parent, const std::string& image, eng::Vec2 at, int z, float scale) {
    eng::Sprite* s = eng::Sprite::create(image);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

// A hint that bobs between two design points forever, 0.5 s each way.
void bob(eng::Node* node, eng::Vec2 a, eng::Vec2 b) {
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveTo::create(0.5, designPoint(a)), eng::MoveTo::create(0.5, designPoint(b))})));
}

} // namespace

// The chrome has made the settings layer, 35 points down, which is the HUD.
void MarketScene::buildLevel() {
    backArrowShown = 1000;
    hudLayer = settingsLayer;

    // Trip state: the fields start at their table values; only the globals
    // and the win size are set here.
    I5_Height = 0;
    winSize = eng::Engine::get().winSize();
    const float u = designScale();
    const float w = designScaleX();
    const float h = designScaleY();

    worldLayer = eng::Layer::create();
    addChild(worldLayer, 5);

    // The shop floor: five panels side by side, each overlapping its left
    // neighbour by two design points.
    float panelX = winSize.width / 2;
    for (int k = 1; k <= 5; ++k) {
        eng::Sprite* panel = eng::Sprite::create(numberedImage("market_bg_", k));
        if (k > 1) panelX += w * (backgroundPanels[k - 2]->contentSize().width - 2.f);
        panel->setPosition(panelX, winSize.height / 2);
        panel->setScaleX(w);
        panel->setScaleY(h);
        worldLayer->addChild(panel);
        backgroundPanels[k - 1] = panel;
    }

    tapHandSprite = addSprite(this, "HAND.png", {572, designPoint(0, 272).y}, 20, u);
    bob(tapHandSprite, {572, 267}, {572, 277});
    tapHandSprite->setVisible(false);

    backArrowSprite = eng::Sprite::create("back_arrow.png");
    backArrowSprite->setPosition(568, designPoint(0, 384).y);
    addChild(backArrowSprite, 20);
    backArrowSprite->setScaleX(1.5f * u);
    bob(backArrowSprite, {558, 384}, {568, 384});
    backArrowSprite->setVisible(false);

    listBoard = addSprite(worldLayer, "menucard.png", designPoint(546, 170), 15, u);

    // The book button sits above the top edge: the list is reopened only by
    // the far-end check, but touchON / touchOFF still switch its menu.
    bookButtonItem =
        VekButtonImage::imageAdd("btn_book.png", "btn_book.png", this, &MarketScene::menu_card_method);
    const eng::Vec2 book = designPoint(82, 2000);
    bookButtonMenu = VekButton::btnAdd(bookButtonItem, this, book.x, book.y);
    bookButtonItem->setAnchorPoint({0.5f, 1.f});
    bookButtonItem->applyScale(u);
    bookButtonMenu->applyReorder(bookButtonMenu, 200);
    bookButtonItem->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::RotateTo::create(1.0, 5.f), eng::RotateTo::create(1.0, -5.f)})));

    for (const TrolleyPart& part : kTrolleyParts) {
        const eng::Vec2 design = designPoint(part.x, part.y);
        const eng::Vec2 at{part.x == kMiddle ? winSize.width / 2 : design.x, design.y};
        this->*part.field = addSprite(worldLayer, part.image, at, part.z, u);
    }
    basketMarker = eng::Sprite::create("Icon.png");
    basketMarker->setPosition(designPoint(kBasketMarker));
    basketMarker->setScaleX(4.f * w);
    basketMarker->setScaleY(1.5f * h);
    worldLayer->addChild(basketMarker, 15);
    basketMarker->setVisible(false);

    for (const Shelf& shelf : kShelves) {
        if (shelf.category == kDress) {
            clipSprite = addSprite(worldLayer, "clip.png", designPoint(kClip), 0, u);
            for (std::size_t i = 0; i < curtSprites.size(); ++i)
                curtSprites[i] = addSprite(worldLayer, "curt.png", designPoint(kCurtX[i], kCurtY), 0, u);
        }
        record(shelf.category)->shelfSize = shelf.count + 1;
        std::span<eng::Sprite*> items = shelfItems(shelf.category);
        std::span<eng::Vec2> homes = shelfHomes(shelf.category);
        for (std::size_t k = 1; k <= shelf.count; ++k) {
            items[k] = eng::Sprite::create(numberedImage(shelf.imagePrefix, static_cast<int>(k)));
            items[k]->setScale(u);
            worldLayer->addChild(items[k], 0);
        }
        for (std::size_t k = 1; k <= shelf.count; ++k) {
            const eng::Vec2 p = shelf.positions[k - 1];
            items[k]->setPosition(designPoint(p));
        }
        for (std::size_t k = 1; k <= shelf.count; ++k) homes[k] = items[k]->position();
    }

    counterSprite = addSprite(worldLayer, "counter.png", designPoint(kCounter), 1000, u);
    for (std::size_t k = 1; k < coins.size(); ++k)
        coins[k] = addSprite(this, "coin.png", designPoint(kCoinStart), 1000, 0.f);
    billBook = addSprite(this, "billbook.png", designPoint(kBillBook), 1000, 0.f);
    paidSprite = addSprite(this, "paid.png", designPoint(kPaid), 1000, u);
    paidSprite->setVisible(false);
    stampSprite = addSprite(this, "stamp.png", designPoint(kStampStart), 1000, u);
    for (std::size_t i = 0; i < okMarks.size(); ++i) {
        okMarks[i] = addSprite(hudLayer, "ok.png", designPoint(kOkMarks[i].x, kOkMarks[i].y), 500, u);
        okMarks[i]->setVisible(false);
    }
    bigStamp = addSprite(hudLayer, "big_stamp.png", designPoint(kBigStampStart), 1000, u);

    // The joystick. Its radius is read at U although the base is then drawn
    // at 1.8: the direction zones were tuned to that smaller circle.
    joystickBase = eng::Sprite::create("Joystick_Direction.png");
    joystickBase->setScale(u);
    joystickBase->setAnchorPoint({0.5f, 0.5f});
    joystickBase->setPosition(designPoint(100, 0).x, 100.f * h + static_cast<float>(I5_Height));
    addChild(joystickBase, 50);
    joystickBase->setZOrder(100);
    joystickBase->setVisible(false);
    joystickBase->setScale(1.8f);
    joystickRadius = joystickBase->contentSize().width / 2 * u;
    joystickCentre = joystickBase->position();
    joystickKnob = eng::Sprite::create("Joystick_Move.png");
    joystickKnob->setScale(u);
    joystickKnob->setPosition(joystickCentre);
    addChild(joystickKnob, 50);
    joystickKnob->setZOrder(100);
    joystickKnob->setVisible(false);
    joystickHeld = 0;
    stepY = stepX = wheelTurn = 0;
}

// The pause button is on the HUD now; input stays off through the opening.
void MarketScene::startLevel() {
    touchOFF();
    onLoad();
}

const MarketScene::Category* MarketScene::category(int code) const {
    if (code < kVegetable || code > kDress) return nullptr;
    return &categories[static_cast<std::size_t>(code - 1)];
}

MarketScene::Category* MarketScene::record(int code) {
    return const_cast<Category*>(std::as_const(*this).category(code));
}

std::span<eng::Sprite*> MarketScene::shelfItems(int code) {
    Category* c = record(code);
    return c ? std::span<eng::Sprite*>(c->items).first(c->shelfSize) : std::span<eng::Sprite*>{};
}

std::span<eng::Vec2> MarketScene::shelfHomes(int code) {
    Category* c = record(code);
    return c ? std::span<eng::Vec2>(c->homes).first(c->shelfSize) : std::span<eng::Vec2>{};
}

void MarketScene::onLoad() {
    eng::Engine& e = eng::Engine::get();
    cartEffectId = e.audio().playEffect("cart.mp3", true);
    scheduleOnce(&MarketScene::trolly_sound_stop, static_cast<float>(kOpeningTime));

    // The trolley and the list board glide in from 500 design units left of
    // their places while the shopper walks in beside them.
    const float shift = kOpeningShift * designScaleX();
    auto glide = [shift](eng::Node* n) {
        const eng::Vec2 home = n->position();
        n->setPosition(home.x - shift, home.y);
        n->runAction(eng::MoveTo::create(kOpeningTime, home));
    };
    for (const TrolleyPart& part : kTrolleyParts) {
        eng::Sprite* s = this->*part.field;
        glide(s);
        if (part.wheel) s->runAction(eng::RotateBy::create(kOpeningTime, 360.f));
    }
    glide(listBoard);

    // The shopper figure, built now that the trolley glides, walks in beside it.
    charLoad();
    charMoveFirst();

    scheduleOnce(&MarketScene::gameStart, static_cast<float>(kGameStartDelay));
}

void MarketScene::gameStart() {
    scheduleUpdate();
    tapHandSprite->setVisible(true);
    touchON();
}

void MarketScene::touchON() {
    setTouchEnabled(true);
    if (pauseMenu) {
        pauseMenu->setTouchEnabled(true);
        pauseMenu->setPosition(designPoint(983, 577));
    }
    bookButtonMenu->setTouchEnabled(true);
}

void MarketScene::touchOFF() {
    // With the layer's touches off the finger's lift never arrives, so a held
    // joystick would stay held (and the next drive start silent) after the
    // far-end check: let go of it here as a lift would.
    if (joystickHeld != 0) joystickEnded();
    setTouchEnabled(false);
    if (pauseMenu) pauseMenu->setPosition(designPoint(3000, 3000));
    bookButtonMenu->setTouchEnabled(false);
}

void MarketScene::hideLevelHints() {
    tapHandSprite->setPosition(designPoint(50000, 50000));
    backArrowSprite->setPosition(designPoint(50000, 50000));
}

void MarketScene::setLevelMenusTouch(bool on) {
    bookButtonMenu->setTouchEnabled(on);
}

void MarketScene::card_method() {
    listCheckBusy = 0;
    farEndTriggered = 0;
    touchON();
}

void MarketScene::trolly_sound_stop() {
    eng::Engine::get().audio().stopEffect(cartEffectId);
}

// Runs after the drive (a timer) in the same frame, so the floor is scrolled
// to where the trolley ends this frame. On from gameStart; the chrome counts
// the frames.
void MarketScene::levelUpdate(float) {
    worldLayer->setPosition(winSize.width / 2 - trolleyBack->x(), 0.f);

    const float u = designScaleX();
    const float x = basketMarker->x();
    for (std::size_t i = 0; i < kBasketSlots.size(); ++i)
        basketSlots[i + 1] = {x + kBasketSlots[i].x * u, kBasketSlots[i].y * u};
}

// The drive, the trip's latches and counts, the list and the shopper's face.
void MarketScene::describeState(StateWriter& w) const {
    LevelChrome::describeState(w);
    using M = MarketScene;
    // clang-format off
    static constexpr IntField<M> kFields[] = {
        {"joystickHeld", &M::joystickHeld},       {"joystickUsed", &M::joystickUsed},
        {"cartSoundIdle", &M::cartSoundIdle},     {"backArrowShown", &M::backArrowShown},
        {"atFarEnd", &M::atFarEnd},               {"shelvesActive", &M::shelvesActive},
        {"checkoutReady", &M::checkoutReady},     {"toyPromptDone", &M::toyPromptDone},
        {"drinkPromptDone", &M::drinkPromptDone}, {"clothPromptDone", &M::clothPromptDone},
        {"listCheckBusy", &M::listCheckBusy},     {"farEndTriggered", &M::farEndTriggered},
        {"stampCount", &M::stampCount},           {"shoppingStarted", &M::shoppingStarted},
        {"noteShown", &M::noteShown},             {"coinCount", &M::coinCount},
        {"pickedCategory", &M::pickedCategory},   {"pickedIndex", &M::pickedIndex},
        {"nextItemSlot", &M::nextItemSlot},       {"nextItemTag", &M::nextItemTag},
        {"draggedTag", &M::draggedTag},           {"draggedIndex", &M::draggedIndex},
        {"basketCount", &M::basketCount},         {"landedCount", &M::landedCount},
    };
    // clang-format on
    writeFields(w, *this, kFields);
    // The list and the picking's counts, in the shelves' order (vegetable,
    // fruit, drink, toy, dress); what the basket holds in the codes' order.
    struct ListNames {
        int code;
        const char* listed;
        const char* wanted;
    };
    static constexpr ListNames kListNames[] = {
        {kVegetable, "listVegetable", "wantVegetables"},
        {kFruit, "listFruit", "wantFruits"},
        {kDrink, "listDrink", "wantDrinks"},
        {kToy, "listToy", "wantToys"},
        {kDress, "listCloth", "wantCloths"},
    };
    for (const ListNames& n : kListNames) w.field(n.listed, category(n.code)->listed);
    for (const ListNames& n : kListNames) w.field(n.wanted, category(n.code)->wanted);
    w.field("lastExpression", lastExpression);
    w.field("stepX", stepX);
    w.field("stepY", stepY);
    w.field("wheelTurn", wheelTurn);
    std::array<int, 5> next{};
    std::array<int, 5> collected{};
    for (std::size_t i = 0; i < std::size(kListNames); ++i) next[i] = category(kListNames[i].code)->next;
    for (std::size_t i = 0; i < categories.size(); ++i) collected[i] = categories[i].collected;
    w.field("nextOfCategory", next);
    w.field("collected", collected);
}

} // namespace chores

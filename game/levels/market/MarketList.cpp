// The shopping list: drawn when the child taps the list board, shown in the
// list book, and kept in a small note in the corner while shopping.
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/kit/NodeActions.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/market/MarketTables.h"
#include "game/screens/SoundFile.h"

#include <string>

namespace chores {

namespace {

using namespace market;

// A finished row still shows a label: with nothing left to fetch, n is 0 and the text reads "X 0".
std::string countText(int n) {
    return "X " + std::to_string(n);
}

eng::Label* countLabel(int n, float size) {
    eng::Label* l = eng::Label::create(countText(n), kListFont, size);
    l->setColor(kListRed);
    return l;
}

// The list row (0..4) that shows a category code, or -1.
int rowOf(int category) {
    // Rows follow the list's order, not the code order, so a code can't serve as an index: toy is
    // code 3 but sits in row 1.
    for (std::size_t i = 0; i < kListRows.size(); ++i)
        if (kListRows[i].category == category) return static_cast<int>(i);
    return -1;
}

} // namespace

// Stays at the full number asked for, 1 or 2, while articles land; the labels subtract collected
// themselves. 0 means an unknown code or a list not yet drawn.
int MarketScene::wantedCount(int code) const {
    const Category* c = category(code);
    return c ? c->wanted : 0;
}

// Shelf articles are numbered from 1, so the 0 given for an unknown code or an undrawn list never
// matches a picked article in dropCopy.
int MarketScene::listedArticle(int code) const {
    const Category* c = category(code);
    return c ? c->listed : 0;
}

// Goes by landings, not drops: collected rises in reoderSprite when the copy's flight ends, so a
// category whose last article is still in the air is not complete yet.
bool MarketScene::categoryComplete(int code) const {
    const Category* c = category(code);
    return c && c->collected == c->wanted;
}

// Draws the list first, because the pictures and labels below read listed and wanted, then builds
// the book at scale 0 and lets it grow. Touches stay off until menu_close turns them on again.
void MarketScene::MenuCardOpen() {
    eng::Engine& e = eng::Engine::get();
    e.audio().playEffect("button.m4a");
    scheduleOnce(&SoundFile::followTheList, kCueDelay);
    touchOFF();

    // Each draw takes a fresh number, in this order; a recorded session
    // replays the same list only if the order never changes.
    auto draw = [&e] { return e.random().next(); };
    // The lowest bit plus 1 gives 1 or 2: a draw of 7 asks for two, a draw of 8 for one.
    for (int code : {kVegetable, kToy, kFruit, kDrink, kDress})
        record(code)->wanted = static_cast<int>(draw() & 1u) + 1;
    // The remainder 0..5 is shifted to 4..9; a draw of 11 leaves 5 and lists drink 9.
    record(kDrink)->listed = static_cast<int>(draw() % 6u) + 4; // drinks 1..3 are never asked for
    record(kVegetable)->listed = static_cast<int>(draw() & 7u) + 1;
    record(kFruit)->listed = static_cast<int>(draw() % 6u) + 1;
    // Gives 1..10, the whole range of the longest shelf (kShelfMax).
    record(kToy)->listed = static_cast<int>(draw() % 10u) + 1;
    record(kDress)->listed = static_cast<int>(draw() % 5u) + 1;

    const float u = designScale();
    listDimmer = eng::Sprite::create("black_bg.png");
    listDimmer->setPosition(designPoint(kListCentre));
    listDimmer->setScale(0.f);
    // The dimmer hangs in the level layer, above the shop floor and the note, while the book goes
    // into the HUD layer, which lies higher still and so stays bright.
    addChild(listDimmer, 500);
    // Width and height scale separately so that the dimmer fills a screen of any shape; the book
    // uses the uniform scale and keeps its proportions.
    listDimmer->runAction(eng::ScaleTo::create(0.1, designScaleX(), designScaleY()));

    listBook = eng::Sprite::create("book.png");
    listBook->setPosition(designPoint(kListCentre));
    listBook->setScale(0.f);
    hudLayer->addChild(listBook, 200);
    listBook->runAction(eng::ScaleTo::create(kBookGrow, u));

    for (std::size_t i = 0; i < kListRows.size(); ++i) {
        const ListRow& row = kListRows[i];
        bookItems[i] = eng::Sprite::create(numberedImage(row.picturePrefix, listedArticle(row.category)));
        bookItems[i]->setPosition(designPoint(row.bookPicture));
        bookItems[i]->setScale(0.f);
        hudLayer->addChild(bookItems[i], 200);
        bookItems[i]->runAction(eng::ScaleTo::create(row.growTime, u));
    }

    closeButtonItem =
        VekButtonImage::imageAdd("btn_close.png", "btn_close.png", this, &MarketScene::menu_close);
    const eng::Vec2 close = designPoint(kCloseButton);
    closeButtonMenu = VekButton::btnAdd(closeButtonItem, hudLayer, close.x, close.y);
    closeButtonItem->applyScale(0.f);
    closeButtonMenu->applyReorder(closeButtonMenu, 200);
    closeButtonItem->runAction(eng::ScaleTo::create(kRowGrow, u));

    for (std::size_t i = 0; i < kListRows.size(); ++i) {
        // Nothing has been collected yet, so the full wanted number is also the number still to
        // fetch.
        bookCounts[i] = countLabel(wantedCount(kListRows[i].category), kBookLabelSize);
        bookCounts[i]->setPosition(designPoint(kListRows[i].bookLabel));
        bookCounts[i]->setScale(0.f);
        hudLayer->addChild(bookCounts[i], 200);
        bookCounts[i]->runAction(eng::ScaleTo::create(kRowGrow, u));
    }

    // The board and the hand leave for good: the list is drawn only once.
    listBoard->setPosition(designPoint(5e7f, 5e7f));
    tapHandSprite->setPosition(5e6f, 5e6f);
    tapHandSprite->stopAllActions();

    for (std::size_t i = 0; i < kListRows.size(); ++i) {
        bookTicks[i] = eng::Sprite::create("right.png");
        // Ticks start invisible over their pictures, and this opening doesn't grow them as it does
        // the other parts.
        bookTicks[i]->setScale(0.f);
        hudLayer->addChild(bookTicks[i], 500);
        bookTicks[i]->setPosition(bookItems[i]->position());
    }
}

// Shrinks the book to nothing instead of removing it, so menu_card_method can grow the same nodes
// again. The two latches limit the start of shopping and the building of the note to the first
// close.
void MarketScene::menu_close(eng::MenuItem*) {
    scheduleOnce(&MarketScene::card_method, 1.f);
    eng::Engine::get().audio().playEffect("button.m4a");
    const float u = designScale();

    if (shoppingStarted == 0) {
        shoppingStarted = 1;
        scheduleOnce(&SoundFile::itsTimeToDoShoping, 1.f);
        charMoveSecond();
        // Each pulse takes one second, half up to 1.3 times the normal size and half back, and
        // repeats until something stops the action.
        for (eng::Sprite* s : {joystickBase, joystickKnob})
            s->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::ScaleTo::create(0.5, 1.3f * u), eng::ScaleTo::create(0.5, u)})));
    }

    scaleTo(listDimmer, 0.5, 0.f);
    scaleTo(listBook, 0.5, 0.f);
    for (eng::Sprite* s : bookItems) scaleTo(s, 0.2, 0.f);
    scaleTo(closeButtonItem, 0.2, 0.f);
    for (eng::Label* l : bookCounts) scaleTo(l, 0.2, 0.f);
    for (eng::Sprite* s : bookTicks) scaleTo(s, 0.2, 0.f);

    // Once the list has passed the far-end check there is no more driving: the joystick and the
    // book button go, and the hand prompts the next tap.
    if (checkoutReady == kCheckoutReady) {
        joystickBase->setVisible(false);
        joystickKnob->setVisible(false);
        bookButtonMenu->setVisible(false);
        bookButtonMenu->setEnabled(false);
        tapHand();
    }

    for (eng::Sprite* ok : okMarks) ok->setVisible(false);
    shelvesActive = 1;

    // note_load makes a new layer and overwrites the note pointers, so a second run would leave
    // the old note on screen with labels that no longer update.
    if (noteShown == 0) {
        noteShown = 1;
        joystickBase->setVisible(true);
        joystickKnob->setVisible(true);
        note_load();
    }

    // Restarts the per-frame drive that menu_card_method stops while the book is open.
    schedule(&MarketScene::flying);
    touchON();
}

void MarketScene::menu_card_method(eng::MenuItem*) {
    eng::Engine::get().audio().playEffect("button.m4a");
    const float u = designScale();
    // The book is built by the first tap on the board. Both come back as the
    // list first opened: in the middle, the dimmer over the whole screen.
    if (listDimmer) {
        listDimmer->runAction(eng::MoveTo::create(kBookMove, designPoint(kListCentre)));
        listDimmer->runAction(eng::ScaleTo::create(kBookGrow, designScaleX(), designScaleY()));
    }
    if (listBook) {
        listBook->runAction(eng::MoveTo::create(kBookMove, designPoint(kListCentre)));
        listBook->runAction(eng::ScaleTo::create(kBookGrow, u));
    }
    // The labels need no new text here: updateListCount keeps them current even while they are
    // shrunk to nothing.
    for (eng::Sprite* s : bookItems) scaleTo(s, kRowGrow, u);
    for (eng::Label* l : bookCounts) scaleTo(l, kRowGrow, u);
    scaleTo(closeButtonItem, kRowGrow, kCloseScale * u);
    unschedule(&MarketScene::flying);
    touchOFF();
}

// Needs a drawn list, since it reads listed and wanted. The layer hangs in the level layer rather
// than the world layer, so the note stays in its corner while the shop floor scrolls.
void MarketScene::note_load() {
    noteLayer = eng::Layer::create();
    addChild(noteLayer, 50);
    const float u = designScale();

    noteSprite = eng::Sprite::create("extra_note.png");
    noteSprite->setPosition(designPoint(kNoteSprite));
    noteSprite->setScale(u);
    noteLayer->addChild(noteSprite, 50);

    for (std::size_t i = 0; i < kListRows.size(); ++i) {
        const ListRow& row = kListRows[i];
        noteItems[i] = eng::Sprite::create(numberedImage(row.picturePrefix, listedArticle(row.category)));
        noteItems[i]->setPosition(designPoint(row.notePicture));
        // Each row has its own factor on top of the design scale, so pictures can be sized one by
        // one to fit the small note.
        noteItems[i]->setScale(row.noteScale * u);
        noteLayer->addChild(noteItems[i], 50);
    }
    for (std::size_t i = 0; i < kListRows.size(); ++i) {
        noteCounts[i] = countLabel(wantedCount(kListRows[i].category), kNoteLabelSize);
        noteCounts[i]->setPosition(designPoint(kListRows[i].noteLabel));
        noteCounts[i]->setScale(u);
        noteLayer->addChild(noteCounts[i], 50);
    }
}

void MarketScene::updateMenu_Partical() {
    categoryDoneParticle = eng::ParticleSystem::create("Complete_star_Particle.plist");
    categoryDoneParticle->setPosition(designPoint(kCategoryDoneParticle));
    categoryDoneParticle->setScale(designScale());
    hudLayer->addChild(categoryDoneParticle, 4000);
}

// Called by reoderSprite after it has raised collected. With two wanted, the first landing shows
// "X 1", the second "X 0" with the sparkle.
void MarketScene::updateListCount(int code) {
    const int row = rowOf(code);
    // Also guards the dereference below: a code that has a list row has a category record.
    if (row < 0) return;
    const std::size_t r = static_cast<std::size_t>(row);
    const Category& c = *category(code);
    const std::string text = countText(c.wanted - c.collected);
    if (bookCounts[r]) bookCounts[r]->setString(text);
    // The note's labels are null until note_load has run, so each label is checked separately.
    if (noteCounts[r]) noteCounts[r]->setString(text);
    // dropCopy refuses articles beyond the wanted number, so collected meets wanted once and the
    // sparkle plays once per category.
    if (c.collected == c.wanted) updateMenu_Partical();
}

} // namespace chores

// The cleaning level's stage: the room with its dirt and litter, the tools
// waiting at scale 0, the hint hands, the tool buttons, the bin with its
// drop zone, and the star burst that counts a task.
//
// Siblings of equal z-order draw in the order they were made, so the order
// below is part of the picture: the wall stain lies under the puddle and
// the litter, the bin under the drop zone's picture.
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/app/DesignFrame.h"
#include "game/bridge/demoClass.h"
#include "game/kit/VekBeganMenu.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/cleaning/CleanningTables.h"
#include "game/levels/cleaning/CleanningView.h"

namespace chores {

namespace {

using namespace cleaning;

eng::Sprite* addSprite(eng::Node* parent, const char* image, eng::Vec2 at, float scale, int z) {
    eng::Sprite* s = eng::Sprite::create(image);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, z);
    return s;
}

// A hint hand turned to point up. The pulsing ones take their size from
// the pulse: 1.4 U and back, 0.2 s each way, forever.
eng::Sprite* addHint(eng::Node* parent, eng::Vec2 at, float scale, bool pulses) {
    eng::Sprite* hand = addSprite(parent, "HAND.png", at, scale, kHintZ);
    hand->setRotation(180.f);
    if (pulses) {
        const float u = designScale();
        hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(kPulseHalf, kPulseScale * u), eng::ScaleTo::create(kPulseHalf, u)})));
    }
    return hand;
}

eng::Sprite* addTool(CleanningView* level, const Tool& t) {
    eng::Sprite* tool = addSprite(level, t.image, designPoint(t.home), 0.f, kToolZ);
    tool->setAnchorPoint(t.anchor);
    return tool;
}

} // namespace

void CleanningView::buildLevel() {
    demoClass::VekPromotion_ShowHomeScreenPopup(false);
    buildRoom();
    buildToolButtons();
    const float u = designScale();
    dustParticle = eng::ParticleSystem::create("clean.plist");
    dustParticle->setPosition(designPoint(kCloudAway));
    dustParticle->setScale(u);
    addChild(dustParticle, kCloudZ);
    dustBin = addSprite(this, "DustBin.png", designPoint(kBinAt), u, kBinZ);
    dropZone = addSprite(this, "Icon.png", designPoint(kDropZoneAt), u, kBinZ);
}

void CleanningView::buildRoom() {
    const float u = designScale();
    backGround = fullScreenBackground("cleanning_BackGround.png");
    addChild(backGround, 0);

    const Tool& vacuum = kTools[0];
    const Tool& roller = kTools[1];
    const Tool& spongeTool = kTools[2];
    const Tool& water = kTools[3];
    vacuumCleaner = addTool(this, vacuum);
    paintRoller = addTool(this, roller);
    sponge = addTool(this, spongeTool);
    const eng::Vec2 away = designPoint(kOffScreen);
    rollerHint = addHint(this, away, 0.f, true);
    spongeHint = addHint(this, away, 0.f, true);
    waterHint = addHint(this, away, 0.f, true);
    vacuumHint = addHint(this, away, u, false);
    waterCleaner = addTool(this, water);

    for (const Dirt& d : kDirt) this->*d.field = addSprite(this, d.image, designPoint(d.at), u, d.z);

    for (std::size_t k = 1; k <= kLitter.size(); ++k) {
        const Litter& l = kLitter[k - 1];
        eng::Vec2 at = designPoint(l.at);
        if (l.lifted) at.y += kLitterLift;
        litter[k] = addSprite(this, l.image, at, u, kLitterZ);
    }
    const eng::Vec2 apple = litter[5]->position();
    litterHint = addHint(this, {apple.x, apple.y - kLitterHintBelow * designScaleY()}, u, true);
    for (std::size_t k = 1; k < litter.size(); ++k) homePoint[k] = litter[k]->position();
}

// Touch-began menus: a tool is chosen the moment the finger lands on its
// button, and the same finger goes on to drag it.
void CleanningView::buildToolButtons() {
    const float u = designScale();
    for (const Tool& t : kTools) {
        VekButtonImage* item = VekButtonImage::imageAdd(t.buttonImage, t.buttonImage, this, t.callback);
        const eng::Vec2 at = designPoint(t.buttonAt);
        VekBeganMenu* menu = VekBeganMenu::btnAdd(this, at.x, at.y, item, nullptr);
        item->applyScale(u);
        menu->applyReorder(menu, kButtonZ);
        this->*t.button = menu;
    }
}

void CleanningView::runStarBurst() {
    starBurst = eng::ParticleSystem::create("Complete_banner_Star.plist");
    starBurst->setPosition(designPoint(kStarBurstAt));
    starBurst->setScale(designScale());
    addChild(starBurst, kStarBurstZ);
    ++tasksDone;
}

void CleanningView::hideLevelHints() {
    const eng::Vec2 away = designPoint(kPanelHintsAway);
    for (eng::Sprite* hand : {rollerHint, spongeHint, waterHint, vacuumHint, litterHint})
        if (hand) hand->setPosition(away);
}

void CleanningView::setLevelMenusTouch(bool on) {
    for (VekBeganMenu* menu : {vacuumButton, rollerButton, spongeButton, waterButton})
        if (menu) menu->setTouchEnabled(on);
}

void CleanningView::describeState(StateWriter& w) const {
    LevelChrome::describeState(w);
    using C = CleanningView;
    static constexpr IntField<C> kFields[] = {
        {"vacuumDone", &C::vacuumDone},       {"rollerDone", &C::rollerDone},
        {"spongeDone", &C::spongeDone},       {"waterDone", &C::waterDone},
        {"activeTool", &C::activeTool},       {"pickedLitter", &C::pickedLitter},
        {"litterInBin", &C::litterInBin},     {"vacuumSoundOn", &C::vacuumSoundOn},
        {"rollerSoundOn", &C::rollerSoundOn}, {"spongeSoundOn", &C::spongeSoundOn},
        {"waterSoundOn", &C::waterSoundOn},
    };
    writeFields(w, *this, kFields);
    w.field("litterGone", litterGone);
}

} // namespace chores

// The pause button and the settings panel of every level.
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/DesignFrame.h"
#include "game/app/ScreenRegistry.h"
#include "game/app/SoundSwitch.h"
#include "game/chrome/ChromeTables.h"
#include "game/chrome/LevelChrome.h"
#include "game/kit/NodeActions.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"

#include <array>

namespace chores {

namespace {

using chrome::Holder;
using chrome::PanelRow;
using chrome::Scale;

constexpr int kPauseZ = 200;
constexpr int kPanelZ = 500;

// Design points. The share and level select buttons share a point; the
// level select button, made later, covers the share button and takes its
// touches (only the cleaning level moves it aside while open).
const eng::Vec2 kPauseAt{983, 577};
const eng::Vec2 kCentre{512, 384};
const eng::Vec2 kCloseAt{895, 580};
const eng::Vec2 kHomeAt{367, 525};
const eng::Vec2 kSoundAt{673, 525};
const eng::Vec2 kNextAt{733, 280};
const eng::Vec2 kShareAt{287, 280};
const eng::Vec2 kLevelSelectAt{287, 280};
const eng::Vec2 kHiddenAt{30000, 30000}; // where closing puts the buttons
const eng::Vec2 kParkedAt{50000, 50000}; // fruit cutting: the closed panel

// Seconds.
constexpr float kShadeIn = 0.3f;
constexpr float kBackgroundIn = 0.3f;
constexpr float kButtonsIn = 0.6f;
constexpr float kBackgroundOut = 0.5f;
constexpr float kButtonsOut = 0.3f;
constexpr float kTouchOnLater = 0.4f;   // supermarket
constexpr float kTouchBackLater = 0.3f; // cleaning

void place(eng::Node* n, eng::Vec2 design) {
    if (n) n->setPosition(designPoint(design));
}

void click() {
    eng::Engine::get().audio().playEffect("button.m4a");
}

void jelly(eng::Node* n) {
    if (n) VekActionEffects::VekEntryAction(n, 0.5f, 0.f, ActionEffects::Jelly);
}

// One panel button: its image with the same picture twice, alone in a
// menu at `at`, the image at scale `s`, the menu at z-order `z`.
VekButton* button(VekButtonImage*& item, const char* image, LevelChrome* target,
                  void (LevelChrome::*callback)(eng::MenuItem*), eng::Node* parent, eng::Vec2 at, eng::Vec2 s,
                  int z) {
    item = VekButtonImage::imageAdd(image, image, target, callback);
    const eng::Vec2 p = designPoint(at);
    VekButton* menu = VekButton::btnAdd(item, parent, p.x, p.y);
    item->applyScaleX(s.x);
    item->applyScaleY(s.y);
    menu->applyReorder(menu, z);
    return menu;
}

// The panel's six buttons in the order they are made: the level select
// button must come after the share button to cover it.
struct PanelButton {
    VekButtonImage* LevelChrome::*item;
    VekButton* LevelChrome::*menu;
    const char* image;
    void (LevelChrome::*callback)(eng::MenuItem*);
    eng::Vec2 madeAt; // the animated panel's buttons wait here at scale 0
    eng::Vec2 openAt;
    int z;          // the animated panel's z-order
    bool withPanel; // takes touches only while the panel is open (the close menu keeps its own)
    bool shown;     // moved in on open and out on close (the next menu of a level without one is not)
};

std::array<PanelButton, 6> panelButtons(const PanelRow& p) {
    using L = LevelChrome;
    return {{
        {&L::panelCloseItem, &L::panelCloseMenu, "close.png", &L::menu_setting_close, kCloseAt, kCloseAt,
         p.closeZ, false, true},
        {&L::panelHomeItem, &L::panelHomeMenu, "home.png", &L::menu_setting_home, kHomeAt, kHomeAt, kPanelZ,
         true, true},
        {&L::panelSoundItem, &L::panelSoundMenu, "soundon.png", &L::menu_setting_sound, kSoundAt, kSoundAt,
         p.soundZ, true, true},
        {&L::panelNextItem, &L::panelNextMenu, "next.png", &L::menu_setting_next, kNextAt, kNextAt, kPanelZ,
         true, p.hasNext},
        {&L::panelShareItem, &L::panelShareMenu, "share.png", &L::menu_setting_share, kShareAt, kShareAt,
         kPanelZ, true, true},
        {&L::panelLevelSelectItem, &L::panelLevelSelectMenu, "menu.png", &L::menu_setting_menu,
         kLevelSelectAt, p.levelSelectAt, kPanelZ, true, true},
    }};
}

} // namespace

void LevelChrome::buildSettingsPanel() {
    const PanelRow& p = row().panel;
    eng::Node* pauseHolder = p.pauseParent == Holder::Panel ? static_cast<eng::Node*>(settingsLayer) : this;
    const eng::Vec2 pauseScale = chrome::scaleOf(p.pauseScale);
    pauseMenu = button(pauseItem, "setting.png", this, &LevelChrome::menu_setting, pauseHolder, kPauseAt,
                       pauseScale, kPauseZ);

    // The fruit-cutting level makes its settings layer right after the
    // pause button.
    if (!settingsLayer) createSettingsLayer();

    eng::Node* shadeHolder = p.shadeParent == Holder::Level ? static_cast<eng::Node*>(this) : settingsLayer;
    if (p.instant)
        buildInstantPanel(shadeHolder);
    else
        buildAnimatedPanel(shadeHolder);
}

// Every widget starts at scale 0, so nothing shows and nothing can be hit.
void LevelChrome::buildAnimatedPanel(eng::Node* shadeHolder) {
    const PanelRow& p = row().panel;
    const eng::Vec2 zero{0.f, 0.f};
    eng::Sprite* shade = eng::Sprite::create("black_bg.png");
    place(shade, kCentre);
    shade->setScale(0.f);
    shadeHolder->addChild(shade, kPanelZ);
    panelShade = shade;

    panelBackground = eng::Sprite::create("setting_bg.png");
    place(panelBackground, kCentre);
    panelBackground->setScale(0.f);
    settingsLayer->addChild(panelBackground, kPanelZ);

    for (const PanelButton& b : panelButtons(p))
        this->*b.menu = button(this->*b.item, b.image, this, b.callback, settingsLayer, b.madeAt, zero, b.z);
    if (!p.hasNext) {
        panelNextMenu->setVisible(false);
        panelNextMenu->setEnabled(false);
    }
}

// Fruit cutting: every widget waits off screen at its working scale.
void LevelChrome::buildInstantPanel(eng::Node* shadeHolder) {
    const eng::Vec2 u = chrome::scaleOf(Scale::Uniform);
    VekButtonImage* shadeItem = nullptr;
    panelShadeMenu = button(shadeItem, "black_bg.png", this, &LevelChrome::menu_setting_black_bg, shadeHolder,
                            kParkedAt, chrome::scaleOf(Scale::XY), kPanelZ);
    panelShade = shadeItem;

    panelBackground = eng::Sprite::create("setting_bg.png");
    place(panelBackground, kParkedAt);
    panelBackground->setScale(u.x, u.y);
    settingsLayer->addChild(panelBackground, kPanelZ);

    for (const PanelButton& b : panelButtons(row().panel))
        this->*b.menu =
            button(this->*b.item, b.image, this, b.callback, settingsLayer, kParkedAt, u, kPanelZ);
}

// --- open and close ----------------------------------------------------------

void LevelChrome::menu_setting(eng::MenuItem*) {
    const PanelRow& p = row().panel;
    if (!pauseMenu) return; // no panel was built
    if (p.instant) {
        openInstant();
        return;
    }
    if (p.latch) {
        if (panelOpen == 1) return;
        panelOpen = 1;
    }
    showbutton();
    switch (p.pauseOnOpen) {
    case chrome::PauseOnOpen::Hide:
        pauseMenu->setVisible(false);
        break;
    case chrome::PauseOnOpen::HideAndDisable:
        pauseMenu->setVisible(false);
        pauseMenu->setEnabled(false);
        break;
    case chrome::PauseOnOpen::Disable:
        pauseMenu->setVisible(false);
        pauseMenu->setEnabled(false);
        pauseMenu->setVisible(true);
        break;
    }
    hideLevelHints();
    click();
    jelly(pauseItem);
    animatePanel(true);
    setPanelMenusTouch(true);
    levelTouchOff();
    setLevelMenusTouch(false);
}

void LevelChrome::menu_setting_close(eng::MenuItem*) {
    const PanelRow& p = row().panel;
    if (!pauseMenu) return;
    if (p.instant) {
        closeInstant();
        return;
    }
    if (p.latch) {
        if (panelOpen != 1) return;
        panelOpen = 0;
    }
    hidebutton();
    if (p.showPauseOnClose) pauseMenu->setVisible(true);
    click();
    animatePanel(false);
    setPanelMenusTouch(false);
    switch (p.closeTouch) {
    case chrome::CloseTouch::LayerNowTouchOnLater:
        setTouchEnabled(true);
        scheduleOnce(&LevelChrome::touchON, kTouchOnLater);
        break;
    case chrome::CloseTouch::LayerAndPauseNow:
        pauseMenu->setEnabled(true);
        setTouchEnabled(true);
        break;
    case chrome::CloseTouch::LevelMenusNowLayerAndPause:
        setLevelMenusTouch(true);
        scheduleOnce(&LevelChrome::menu_setting_close_touchoff, kTouchBackLater);
        break;
    }
}

void LevelChrome::menu_setting_close_touchoff() {
    setTouchEnabled(true);
    if (pauseMenu) pauseMenu->setEnabled(true);
}

void LevelChrome::showbutton() {
    for (const PanelButton& b : panelButtons(row().panel))
        if (b.shown) place(this->*b.menu, b.openAt);
}

void LevelChrome::hidebutton() {
    for (const PanelButton& b : panelButtons(row().panel))
        if (b.shown) place(this->*b.menu, kHiddenAt);
}

void LevelChrome::animatePanel(bool open) {
    const PanelRow& p = row().panel;
    const eng::Vec2 u = chrome::scaleOf(Scale::Uniform);
    const eng::Vec2 zero{0.f, 0.f};
    scaleTo(panelShade, open ? kShadeIn : p.shadeOutSeconds, open ? chrome::scaleOf(Scale::XY) : zero);
    scaleTo(panelBackground, open ? kBackgroundIn : kBackgroundOut,
            open ? chrome::scaleOf(p.backgroundScale) : zero);
    for (const PanelButton& b : panelButtons(p))
        scaleTo(this->*b.item, open ? kButtonsIn : kButtonsOut, open ? u : zero);
}

void LevelChrome::setPanelMenusTouch(bool on) {
    for (const PanelButton& b : panelButtons(row().panel))
        if (b.withPanel && this->*b.menu) (this->*b.menu)->setTouchEnabled(on);
}

// Pressing pause again while open repeats these steps.
void LevelChrome::openInstant() {
    touchLocked = 1000;
    place(panelShadeMenu, kCentre);
    place(panelBackground, kCentre);
    showbutton();
    eng::Engine::get().pause();
}

void LevelChrome::closeInstant() {
    touchLocked = 0;
    place(panelShadeMenu, kParkedAt);
    place(panelBackground, kParkedAt);
    for (const PanelButton& b : panelButtons(row().panel)) place(this->*b.menu, kParkedAt);
    eng::Engine::get().resume();
}

// --- the panel's buttons --------------------------------------------------------

void LevelChrome::menu_setting_sound(eng::MenuItem*) {
    const PanelRow& p = row().panel;
    if (!panelSoundItem) return;
    if (p.soundWaitsToSettle && panelSoundItem->numberOfRunningActions() > 0) return;
    click();
    if (p.soundJelly) jelly(panelSoundItem);
    const bool on = switchSound();
    const char* image = on ? "soundon.png" : "soundof.png";
    panelSoundItem->changeNormalImage(image);
    panelSoundItem->changeSelectedImage(image);
    if (on) eng::Engine::get().audio().setBackgroundMusicVolume(5.f);
}

void LevelChrome::menu_setting_home(eng::MenuItem*) {
    runSteps(row().panel.home, panelHomeItem, &HelloWorld::scene);
}

void LevelChrome::menu_setting_menu(eng::MenuItem*) {
    runSteps(row().panel.levelSelect, panelLevelSelectItem, &LevelScreen::scene);
}

void LevelChrome::menu_setting_next(eng::MenuItem*) {
    runSteps(row().panel.next, panelNextItem, nextLevelScene(levelKind()));
}

void LevelChrome::menu_setting_share(eng::MenuItem*) {
    runSteps(row().panel.share, panelShareItem, nullptr);
}

void LevelChrome::menu_setting_black_bg(eng::MenuItem*) {}

void LevelChrome::gonext() {
    if (const SceneFactory next = nextLevelScene(levelKind())) eng::Engine::get().replaceScene(next());
}

} // namespace chores

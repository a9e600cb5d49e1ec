/*
 * Builds a level around the steps its subclass supplies and carries out the panel buttons'
 * actions, taking what differs between levels from the table row of kind_. init calls the
 * subclass's virtual steps at fixed points, so each can rely on the nodes made before it. runSteps
 * plays a button's list of steps in order. The global music is shared with SoundSwitch and decides
 * the sound both at creation and when play resumes.
 */
#include "game/chrome/LevelChrome.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Engine.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SoundSwitch.h"
#include "game/bridge/demoClass.h"
#include "game/chrome/ChromeTables.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekButtonImage.h"
#include "game/screens/LevelScreen.h"

namespace chores {

namespace {
constexpr int kSettingsLayerZ = 5000;
constexpr int kOneByOnePriority = 1; // after every button menu (-128)
constexpr float kNextLaterSeconds = 1.f;
} // namespace

const chrome::LevelRow& LevelChrome::row() const {
    return chrome::levelRow(kind_);
}

void LevelChrome::describeState(StateWriter& w) const {
    // The table sits inside the member function because the fields arrive through a protected
    // base, so code outside the class cannot name them this way.
    static constexpr IntField<LevelChrome> kFields[] = {
        {"tasksDone", &LevelChrome::tasksDone},     {"frameTicks", &LevelChrome::frameTicks},
        {"starStep", &LevelChrome::starStep},       {"panelOpen", &LevelChrome::panelOpen},
        {"touchLocked", &LevelChrome::touchLocked},
    };
    writeFields(w, *this, kFields);
}

bool LevelChrome::init() {
    if (!Layer::init()) return false;
    const chrome::LevelSetup& s = row().setup;
    if (s.settingsLayerFirst) {
        createSettingsLayer();
        settingsLayer->setPosition(settingsLayer->x(), settingsLayer->y() - s.settingsDrop);
    }
    setBackKeyEnabled(true);
    switch (s.touch) {
    case chrome::LevelTouch::Off:
        break;
    // Mode, priority and swallowing are set first; the fallthrough then shares the step that turns
    // touch on.
    case chrome::LevelTouch::OneByOne:
        setTouchMode(eng::TouchMode::OneByOne);
        setTouchPriority(kOneByOnePriority);
        setSwallowsTouches(true);
        [[fallthrough]];
    case chrome::LevelTouch::AllAtOnce:
        setTouchEnabled(true);
        break;
    }
    buildLevel();
    buildSettingsPanel();
    // Must follow buildSettingsPanel: with the sound off it swaps the sound button's image, and
    // without that button the swap would be skipped.
    applySoundState();
    startLevel();
    if (row().completion.target > 0) scheduleUpdate();
    // The lift also carries the child settingsLayer. In recycling that layer drops 25 and rises 24
    // with its parent, a net 1 point down; in the supermarket 35 and 16 leave it 19 down.
    setPosition(x(), y() + s.lift);
    return true;
}

void LevelChrome::levelTouchOff() {
    // Read before switching off, so a second call while touch is already off does not report lost
    // touches again.
    const bool wasOn = isTouchEnabled();
    setTouchEnabled(false);
    if (wasOn) touchesLost();
}

void LevelChrome::createSettingsLayer() {
    settingsLayer = eng::Layer::create();
    addChild(settingsLayer, kSettingsLayerZ);
}

void LevelChrome::applySoundState() {
    applySound();
    if (music != 1 && panelSoundItem) {
        panelSoundItem->changeNormalImage("soundof.png");
        panelSoundItem->changeSelectedImage("soundof.png");
    }
}

void LevelChrome::runSteps(const chrome::Steps& steps, VekButtonImage* pressed, SceneFactory go) {
    using chrome::Step;
    eng::Engine& e = eng::Engine::get();
    for (const Step s : steps) {
        switch (s) {
        case Step::End:
            // Unfilled entries of a row's array are zero, which is End, so short lists stop here.
            return;
        case Step::TouchOn:
            touchON();
            break;
        case Step::ResumePlaying:
            resumePlaying();
            break;
        case Step::UnscheduleAll:
            unscheduleAllSelectors();
            break;
        case Step::StopLevelActions:
            stopAllActions();
            break;
        case Step::StopEffects:
            e.audio().stopAllEffects();
            break;
        case Step::Click:
            e.audio().playEffect("button.m4a");
            break;
        case Step::Jelly:
            if (pressed) VekActionEffects::VekEntryAction(pressed, 0.5f, 0.f, ActionEffects::Jelly);
            break;
        case Step::Advert:
            demoClass::ShowFullScreenAd();
            break;
        case Step::Go:
            // The loop goes on after the scene is replaced: fruit cutting's next button lists
            // Jelly after Go, so this layer and the pressed image must still exist then.
            if (go) e.replaceScene(go());
            break;
        case Step::GoLater:
            // The 1 s wait leaves room for the 0.5 s jelly wobble to finish before the move.
            scheduleOnce(&LevelChrome::gonext, kNextLaterSeconds);
            break;
        }
    }
}

void LevelChrome::backKeyPressed() {
    eng::Engine& e = eng::Engine::get();
    // Leaving with the fruit-cutting panel open must not leave the engine
    // paused for the next screen.
    if (row().panel.instant && touchLocked != 0) resumePlaying();
    e.audio().stopAllEffects();
    e.replaceScene(LevelScreen::scene());
}

void LevelChrome::resumePlaying() {
    eng::Engine& e = eng::Engine::get();
    e.startAnimation();
    e.resume();
    e.settings().setBool(kAppPaused, false);
    e.settings().flush();
    // Effects return to full volume only when the sound is on, so a muted game stays silent after
    // the panel closes.
    if (music != 0) e.audio().setEffectsVolume(1.f);
}

} // namespace chores

/*
 * Plays the home screen's entrance on timers and answers its two buttons, the title and the back
 * key. init creates the moving pieces out of place and starts a half-second tick; btnEffect counts
 * the ticks to drop the pieces in, then passes its counter effectStep on to textEffect, which
 * alternates two title effects with it. menuLock holds play back until methodtouch, which also
 * turns touches on. The global music decides whether speaker and waves show sound as on.
 */
#include "game/screens/HelloWorld.h"
#include "game/app/ArtNames.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Ease.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/DesignFrame.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SoundSwitch.h"
#include "game/bridge/HomeBackKey.h"
#include "game/bridge/demoClass.h"
#include "game/kit/VekActionEffects.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/kit/VekImage.h"
#include "game/screens/LevelScreen.h"

#include <string>
#include <vector>

namespace chores {

namespace {

constexpr std::int32_t kMenuLocked = 100;
constexpr float kDropSeconds = 1.f;
constexpr float kPulseSeconds = 0.2f;

// Where things rest and where they hide (design points).
const eng::Vec2 kTitleHome{395, 536};
const eng::Vec2 kPlayHome{435, 198};
const eng::Vec2 kPlayPressed{435, 158};
const eng::Vec2 kSoundHome{140, 147};
const eng::Vec2 kSpeakerHome{140, 141};
const eng::Vec2 kWavesHome{200, 180};
// Silence is shown by moving the waves far away, not by hiding them, so their endless frame
// animation keeps running and needs no restart.
const eng::Vec2 kWavesAway{20100000, 18100000};              // until they drop in
const eng::Vec2 kWavesSilentAtStart{2010000000, 1810000000}; // sound off at creation
const eng::Vec2 kWavesSwitchedOff{201000000, 181000000};     // switched off here

// The move starts from wherever the node stands, and the start positions in init share the x of
// their targets, so play, sound switch and speaker fall straight down.
eng::FiniteTimeAction* dropTo(eng::Vec2 design) {
    return eng::EaseBounceOut::create(eng::MoveTo::create(kDropSeconds, designPoint(design)));
}

// Shrink to 0.9 of (sx, sy) and back, forever.
eng::Action* pulse(float sx, float sy) {
    const auto small = [](float s) { return static_cast<float>(0.9 * static_cast<double>(s)); };
    // The first leg starts from the current scale and the second ends at exactly (sx, sy), so a
    // speaker stopped in mid-pulse is back at the given size after 0.4 s.
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, small(sx), small(sy)),
                               eng::ScaleTo::create(kPulseSeconds, sx, sy)}));
}

std::vector<std::string> waveFrames() {
    std::vector<std::string> f;
    for (int i = 1; i <= 8; ++i) f.push_back(numberedImage("Wave_", i));
    return f;
}

} // namespace

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    eng::Engine& e = eng::Engine::get();
    const float sx = designScaleX();
    const float sy = designScaleY();
    const float u = designScale();

    demoClass::VekPromotion_ShowMoreButton();
    // Level select stores this flag as true when it opens, so coming back from there takes this
    // branch.
    if (e.settings().getBool(kOpenMainScreenPopup)) demoClass::VekPromotion_ShowHomeScreenPopup(true);

    menuLock = kMenuLocked;
    setBackKeyEnabled(true);
    effectStep = 0;
    titleTouchLock = 0;

    background = fullScreenBackground("bg.png");
    addChild(background, 0);

    titleSprite = VekImage::imageAdd("name.png");
    titleSprite->setPosition(designPoint(1000, 1000));
    titleSprite->setScale(0.f);
    addChild(titleSprite, 0);
    titleSprite->runAction(
        eng::Spawn::create({eng::ScaleTo::create(1.0, u), eng::RotateBy::create(1.0, 360.f),
                            eng::MoveTo::create(1.0, designPoint(kTitleHome))}));

    playItem = VekButtonImage::imageAdd("play.png", "play.png", this, &HelloWorld::menu_play_method);
    const eng::Vec2 playStart = designPoint(435, 1000);
    playMenu = VekButton::btnAdd(playItem, this, playStart.x, playStart.y);
    playItem->applyScale(u);
    playMenu->applyReorder(playMenu, 1);

    soundItem = VekButtonImage::imageAdd("radio.png", "radio.png", this, &HelloWorld::menu_sound_method);
    const eng::Vec2 soundStart = designPoint(140, 1000);
    soundMenu = VekButton::btnAdd(soundItem, this, soundStart.x, soundStart.y);
    soundItem->applyScaleX(sx);
    soundItem->applyScaleY(sy);
    soundMenu->applyReorder(soundMenu, 1);

    speakerSprite = VekImage::imageAdd("speaker.png");
    speakerSprite->setPosition(designPoint(140, 1000));
    speakerSprite->setScale(sx, sy);
    addChild(speakerSprite, 50);

    waveSprite = VekImage::imageAdd("Wave_1.png");
    waveSprite->setPosition(designPoint(kWavesAway));
    waveSprite->setScale(sx, sy);
    addChild(waveSprite, 50000);
    waveSprite->runAction(eng::RepeatForever::create(eng::Animate::create(waveFrames(), 0.5)));

    applySound();
    if (music == 1)
        speakerSprite->runAction(pulse(sx, sy));
    else
        waveSprite->setPosition(designPoint(kWavesSilentAtStart));

    schedule(&HelloWorld::btnEffect, 0.5f);
    scheduleOnce(&HelloWorld::methodtouch, 3.f);
    return true;
}

// Every 0.5 s until the drop-in is over.
void HelloWorld::btnEffect(float) {
    ++effectStep;
    // Ticks 2 and 4 do nothing; they are the pauses between the drops at 0.5 s and 1.5 s and the
    // hand-over at 2.5 s.
    switch (effectStep) {
    case 1:
        playMenu->runAction(dropTo(kPlayHome));
        break;
    case 3:
        soundMenu->runAction(dropTo(kSoundHome));
        speakerSprite->runAction(dropTo(kSpeakerHome));
        if (music == 1) waveSprite->runAction(dropTo(kWavesHome));
        break;
    case 5:
        // textEffect shares this counter and expects 1 for its first effect; left at 5, it would
        // start with the double turn.
        effectStep = 1;
        // If the tick went on, it would count from 1 to 3 again and repeat the sound switch's
        // drop.
        unschedule(&HelloWorld::btnEffect);
        schedule(&HelloWorld::textEffect, 5.f);
        break;
    default:
        break;
    }
}

// Alternates the jelly wobble (state 1) and the shrinking double turn (state 2).
void HelloWorld::textEffect(float) {
    const float u = designScale();
    if (effectStep == 1) {
        VekActionEffects::VekEntryAction(titleSprite, 0.5f, 0.f, ActionEffects::Jelly);
        effectStep = 2;
    } else {
        // The first half second shrinks the title to a fifth, the second grows it back to u, so it
        // ends at its normal size.
        titleSprite->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::RotateBy::create(0.5, 360.f), eng::ScaleTo::create(0.5, 0.2f * u)}),
             eng::Spawn::create({eng::RotateBy::create(0.5, 360.f), eng::ScaleTo::create(0.5, u)})}));
        effectStep = 1;
    }
}

// Runs once at 3 s, half a second after btnEffect's last tick, so effectStep already holds 1 or 2
// when a title tap calls textEffect.
void HelloWorld::methodtouch(float) {
    setTouchEnabled(true);
    menuLock = 0;
}

void HelloWorld::temp_method(float) {
    titleTouchLock = 0;
}

void HelloWorld::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    const eng::Vec2 p = touches.front()->location();
    if (!titleSprite->boundingBox().containsPoint(p) || titleTouchLock != 0) return;
    titleTouchLock = 1;
    titleSprite->stopAllActions();
    // A tap takes its turn in the alternation: if it plays the jelly, the next timed effect is the
    // double turn. The 5 s timer is not reset.
    textEffect(0.f);
    scheduleOnce(&HelloWorld::temp_method, 3.f);
}

void HelloWorld::menu_play_method(eng::MenuItem*) {
    if (menuLock != 0) return;
    eng::Engine::get().audio().playEffect("button.m4a");
    // The hop ends 40 design points below the resting place after 0.7 s; play_method follows at
    // 0.8 s, once it has landed.
    playMenu->runAction(
        eng::EaseBackOut::create(eng::JumpTo::create(0.7, designPoint(kPlayPressed), 50.f, 1)));
    scheduleOnce(&HelloWorld::play_method, 0.8f);
}

void HelloWorld::play_method(float) {
    if (playItem->numberOfRunningActions() > 0) return;
    playMenu->setEnabled(false);
    playItem->setEnabled(false);
    demoClass::VekPromotion_ShowHomeScreenPopup(false);
    eng::Engine::get().replaceScene(LevelScreen::scene());
}

void HelloWorld::menu_sound_method(eng::MenuItem*) {
    // The waves' own drop starts on the same tick and lasts as long, so this wait also keeps it
    // from clashing with the setPosition below.
    if (soundMenu->numberOfRunningActions() > 0) return; // still dropping in
    eng::Engine& e = eng::Engine::get();
    e.audio().playEffect("button.m4a");
    if (switchSound()) {
        const float u = designScale();
        speakerSprite->runAction(pulse(u, u));
        e.audio().setBackgroundMusicVolume(1.f);
        waveSprite->setPosition(designPoint(kWavesHome));
    } else {
        // The speaker keeps whatever scale its pulse had reached.
        speakerSprite->stopAllActions();
        e.audio().setBackgroundMusicVolume(0.f);
        waveSprite->setPosition(designPoint(kWavesSwitchedOff));
    }
}

// No scene is replaced here, unlike in level select, where the key leads back to this screen.
void HelloWorld::backKeyPressed() {
    Layer::backKeyPressed();
    callHostGetInstance();
}

} // namespace chores

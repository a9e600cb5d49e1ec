/*
 * Keeps the audio engine in step with the global music. Both helpers set the background music and
 * the effects volume together, so the two cannot drift apart; applySound only reads the flag,
 * while switchSound moves the mixer and then stores the new value.
 */
#include "game/app/SoundSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Engine.h"
#include "game/app/Globals.h"

namespace chores {

namespace {

constexpr float kEffectsFull = 5.f; // the audio engine clamps it to 1

void soundOff() {
    eng::AudioEngine& audio = eng::Engine::get().audio();
    audio.pauseBackgroundMusic();
    audio.setEffectsVolume(0.f);
}

void soundOn(float effects) {
    eng::AudioEngine& audio = eng::Engine::get().audio();
    audio.resumeBackgroundMusic();
    audio.setEffectsVolume(effects);
}

} // namespace

void applySound() {
    if (music == 1)
        soundOn(kEffectsFull);
    else
        soundOff();
}

bool switchSound() {
    // With music at 1 the call mutes, stores 0 and returns false; the next call reverses that.
    if (music != 0) {
        soundOff();
        music = 0;
        return false;
    }
    soundOn(1.f);
    music = 1;
    return true;
}

} // namespace chores

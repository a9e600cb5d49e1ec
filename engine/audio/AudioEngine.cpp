/*
 * Turns the game's sound calls into calls on one audio device, then tells the listener about them.
 * File names are resolved to paths and volumes clamped on the way to the device, while the event
 * keeps what the game passed. Preloading goes to the device alone. The engine keeps the last
 * clamped volumes and the next effect id itself.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"

#include <cmath>

namespace eng {

namespace {

// Devices take 0..1. Above 1 is full volume, below 0 silence; NaN (a broken
// fade) is silence rather than whatever the device makes of it.
float clampVolume(float v) {
    // NaN compares false with everything, so without its own test it would fall through both range
    // checks and reach the device.
    if (std::isnan(v) || v < 0.f) return 0.f;
    return v > 1.f ? 1.f : v;
}

AudioEvent event(AudioEvent::Kind kind, std::string file = {}, bool loop = false, int id = 0,
                 float value = 0.f) {
    AudioEvent e;
    e.kind = kind;
    e.file = std::move(file);
    e.loop = loop;
    e.id = id;
    e.value = value;
    return e;
}

// The device plays silence for an empty path.
std::string resolveSound(const AssetPaths& paths, const std::string& file) {
    if (auto full = paths.resolve(file)) return *full;
    verboseOnce("missing sound: " + file);
    return {};
}

} // namespace

// `paths` is held by reference and must outlive the engine. A null device is replaced by a
// recording one, so the other methods use device_ without a check.
AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device, const AssetPaths& paths)
    : device_(device ? std::move(device) : std::make_unique<RecordingAudioDevice>()), paths_(paths) {}

// Defined here because the header only forward-declares AudioDevice, and unique_ptr needs the
// complete type to delete it.
AudioEngine::~AudioEngine() = default;

void AudioEngine::emit(AudioEvent e) {
    if (listener) listener(e);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    device_->playMusic(resolveSound(paths_, file), loop);
    emit(event(AudioEvent::Kind::MusicPlay, file, loop));
}

void AudioEngine::pauseBackgroundMusic() {
    device_->pauseMusic();
    emit(event(AudioEvent::Kind::MusicPause));
}

void AudioEngine::resumeBackgroundMusic() {
    device_->resumeMusic();
    emit(event(AudioEvent::Kind::MusicResume));
}

void AudioEngine::stopBackgroundMusic() {
    device_->stopMusic();
    emit(event(AudioEvent::Kind::MusicStop));
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    device_->setMusicVolume(musicVolume_);
    // Passes on v, not the clamped member: for 1.5 the device gets 1 and the listener 1.5.
    emit(event(AudioEvent::Kind::MusicVolume, {}, false, 0, v));
}

void AudioEngine::preloadEffects(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (std::string path = resolveSound(paths_, file); !path.empty()) device_->preloadEffect(path);
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    // A missing file uses up an id too, so the numbering depends only on the calls made, not on
    // which assets are present.
    const int id = nextId_++;
    device_->playEffect(id, resolveSound(paths_, file), loop);
    emit(event(AudioEvent::Kind::EffectPlay, file, loop, id));
    return id;
}

void AudioEngine::stopEffect(int id) {
    device_->stopEffect(id);
    emit(event(AudioEvent::Kind::EffectStop, {}, false, id));
}

void AudioEngine::stopAllEffects() {
    device_->stopAllEffects();
    emit(event(AudioEvent::Kind::EffectsStopAll));
}

void AudioEngine::pauseAllEffects() {
    device_->pauseAllEffects();
    emit(event(AudioEvent::Kind::EffectsPauseAll));
}

void AudioEngine::resumeAllEffects() {
    device_->resumeAllEffects();
    emit(event(AudioEvent::Kind::EffectsResumeAll));
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    device_->setEffectsVolume(effectsVolume_);
    emit(event(AudioEvent::Kind::EffectsVolume, {}, false, 0, v));
}

} // namespace eng

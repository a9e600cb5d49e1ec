#pragma once
// What the audio engine drives. Paths are resolved file paths (empty when the
// asset is missing: the device then plays silence). Volumes arrive clamped
// to 0..1. Effect ids are chosen by the audio engine.
#include <string>

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    // A hint that `path` may be played as an effect later: a device that
    // decodes effects does it now, off the game thread, so that first play
    // need not wait. Plays nothing and changes no state the game sees.
    virtual void preloadEffect(const std::string& path) { (void)path; }
    virtual void playEffect(int id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
};

} // namespace eng

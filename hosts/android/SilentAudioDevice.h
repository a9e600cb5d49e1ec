#pragma once
// The phone library's audio device until a platform sound back end is built
// for it: plays nothing and keeps nothing, so a session of hours grows no
// call log (unlike the recording device of the tests).
#include "engine/audio/AudioDevice.h"

namespace chores::phone {

class SilentAudioDevice final : public eng::AudioDevice {
  public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(int, const std::string&, bool) override {}
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
};

} // namespace chores::phone

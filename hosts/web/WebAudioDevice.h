#pragma once
// The browser's sound device: every call goes to the page's Web Audio graph
// (web_library.js), where the browser decodes each file itself
// (decodeAudioData) from the preloaded pack. Effects are decoded once and
// kept; a play asked for before its decode is done starts when it is; a file
// the browser cannot decode plays silence, reported once to the log. At most
// 32 effects sound at once, the oldest making room, as on the desktop.
//
// The browser holds sound back until the page's first touch, click or key;
// what plays before then is heard from that moment on.
#include "engine/audio/AudioDevice.h"

namespace chores::web {

class WebAudioDevice final : public eng::AudioDevice {
  public:
    WebAudioDevice();

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    void preloadEffect(const std::string& path) override;
    void playEffect(int id, const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
};

} // namespace chores::web

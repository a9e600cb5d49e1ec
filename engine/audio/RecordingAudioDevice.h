#pragma once
// An audio device that plays nothing and records every call, for tests and
// the headless runner. Preloads are kept apart from `calls`: they are a
// hint about what may play, not sound, and a session's calls must read the
// same whether its host preloads or not.
#include "engine/audio/AudioDevice.h"

#include <string>
#include <vector>

namespace eng {

struct AudioCall {
    std::string op;   // "playMusic", "pauseMusic", ..., "setEffectsVolume"
    std::string path; // plays
    bool loop = false;
    int id = 0;
    float value = 0; // volumes, clamped as the device received them
};

class RecordingAudioDevice final : public AudioDevice {
  public:
    void playMusic(const std::string& path, bool loop) override { add("playMusic", path, loop); }
    void pauseMusic() override { add("pauseMusic"); }
    void resumeMusic() override { add("resumeMusic"); }
    void stopMusic() override { add("stopMusic"); }
    void setMusicVolume(float v) override { add("setMusicVolume", {}, false, 0, v); }
    void preloadEffect(const std::string& path) override { preloads.push_back(path); }
    void playEffect(int id, const std::string& path, bool loop) override {
        add("playEffect", path, loop, id);
    }
    void stopEffect(int id) override { add("stopEffect", {}, false, id); }
    void stopAllEffects() override { add("stopAllEffects"); }
    void pauseAllEffects() override { add("pauseAllEffects"); }
    void resumeAllEffects() override { add("resumeAllEffects"); }
    void setEffectsVolume(float v) override { add("setEffectsVolume", {}, false, 0, v); }

    std::vector<AudioCall> calls;
    std::vector<std::string> preloads; // paths, in call order

  private:
    void add(const char* op, const std::string& path = {}, bool loop = false, int id = 0, float value = 0) {
        calls.push_back(AudioCall{op, path, loop, id, value});
    }
};

} // namespace eng

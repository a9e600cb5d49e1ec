#pragma once
// The game's sound front end: one background music track and any number of
// effects by id. It resolves file names through the asset paths, clamps
// volumes to 0..1 (larger values count as 1) and forwards to the device.
// Listeners see each call with the values exactly as the game passed them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AssetPaths;
class AudioDevice;

struct AudioEvent {
    enum class Kind {
        MusicPlay,
        MusicPause,
        MusicResume,
        MusicStop,
        MusicVolume,
        EffectPlay,
        EffectStop,
        EffectsStopAll,
        EffectsPauseAll,
        EffectsResumeAll,
        EffectsVolume
    };
    Kind kind;
    std::string file; // as passed by the game (plays)
    bool loop = false;
    int id = 0;      // effect id (plays and stops)
    float value = 0; // volume as passed, unclamped
};

class AudioEngine {
  public:
    AudioEngine(std::unique_ptr<AudioDevice> device, const AssetPaths& paths);
    ~AudioEngine();

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    float backgroundMusicVolume() const { return musicVolume_; }

    // Hands the device every effect that may be played, by file name, to
    // decode ahead of its first play (a host does this when it loads its
    // pack). Missing files are skipped (said once when verbose). Not an
    // event: listeners see nothing and no effect id is used.
    void preloadEffects(const std::vector<std::string>& files);

    // Returns the new effect's id (1, 2, 3, ... in call order).
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }

    AudioDevice& device() { return *device_; }
    std::function<void(const AudioEvent&)> listener;

  private:
    void emit(AudioEvent e);
    std::unique_ptr<AudioDevice> device_;
    const AssetPaths& paths_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    int nextId_ = 1;
};

} // namespace eng

#pragma once
// The real sound device: our own small mixer on an SDL2 output stream (float
// stereo at 44100 Hz). One background track streamed from disk, and any
// number of effects by id, each decoded once and kept: ahead of its first
// play when the host preloads it, else when it is first played.
//
// A tap is heard within about one device buffer of the frame that plays it,
// so the buffers are as small as the device takes: the device is asked for
// 256 frames (5.8 ms), then for 512, 1024 and 2048 when it refuses, and
// may answer with a size of its own. Whatever it answers is what the mix is
// asked for: SDL adds no buffering of its own between the two.
//
// When no output can be opened (no sound card, a CI box), the device still
// takes every call and keeps its state, so the game runs silently; nothing
// then drains the mix, and effects that would have ended stay listed until
// the voice limit retires them. The Offline mode never opens SDL at all:
// `mix` is then the only consumer, which is how tests hear the mixer.
//
// Threads: every call except `mix` belongs to the game thread. `mix` runs on
// the audio thread and takes the state lock only for the time it takes to
// add up one buffer; decoding never happens under that lock.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/backends/ClipCache.h"
#include "engine/audio/backends/Decoder.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class MusicStream;

class SdlAudioDevice final : public AudioDevice {
  public:
    enum class Output { Speakers, Offline };

    static constexpr size_t kMaxVoices = 32; // effects sounding at once; the oldest makes room
    static constexpr size_t kMaxEffectFrames = 30 * Decoder::kRate; // longer effects are cut
    static constexpr size_t kMusicAheadFrames = 32768;              // ~0.74 s decoded ahead
    static constexpr size_t kSmallestBufferFrames = 256;            // first asked of the device
    static constexpr size_t kLargestBufferFrames = 2048;            // last asked before silence
    static constexpr size_t kMinBufferFrames = 64;                  // asking for less asks for this

    // `smallestBuffer` is the first buffer size, in frames, asked of the
    // device (rounded up to a power of two, within the limits above); the
    // doubles follow as above. A benchmark asks for 1024 to compare with the
    // old fixed size.
    explicit SdlAudioDevice(Output output = Output::Speakers, size_t smallestBuffer = kSmallestBufferFrames);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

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

    // True when an SDL output stream is open and pulling the mix.
    bool hasOutput() const { return output_ != 0; }
    // Frames the output asks the mix for at a time; 0 without output.
    size_t bufferFrames() const { return bufferFrames_; }

    // Writes the next `frames` interleaved stereo frames of the mix, each
    // sample clamped to -1..1. Audio thread (or a test, in Offline mode).
    void mix(float* out, size_t frames);

    // Called on the audio thread with each buffer `mix` has just finished,
    // outside the state lock: a slow tap holds up the output, never the
    // game. For measuring what reaches the speakers. May be set or cleared
    // at any time; once this returns, the old tap is not running and will
    // not be called again, so its `user` may go.
    using MixTap = void (*)(void* user, const float* out, size_t frames);
    void setMixTap(MixTap tap, void* user);

    // Blocks until the effects asked for so far are decoded and the track is
    // buffered as far ahead as it goes. For tests and tools; the game never
    // waits on sound.
    void waitForDecoding();

    bool musicPlaying() const; // a track is loaded and not over (paused counts)
    bool musicPaused() const;
    float musicVolume() const;
    float effectsVolume() const;
    bool effectPlaying(int id) const; // still sounding, paused or waiting for its samples
    size_t effectCount() const;
    // Bytes of samples held by the effects decoded so far (played or
    // preloaded); the track streams and is not counted.
    size_t decodedEffectBytes() const { return clips_.decodedBytes(); }

  private:
    struct Voice {
        int id;
        const Clip* clip; // owned by clips_
        size_t frame;     // next frame to play
        bool loop;
        bool paused;
    };

    void openOutput(size_t smallestBuffer);
    void noteFailure(const std::string& path); // any thread
    void reportFailures();                     // game thread

    std::mutex failuresMutex_;
    std::vector<std::string> failures_;
    std::atomic<bool> hasFailures_{false};

    ClipCache clips_;

    mutable std::mutex mutex_; // guards everything below against `mix`
    std::vector<Voice> voices_;
    std::unique_ptr<MusicStream> music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;

    std::mutex tapMutex_; // guards the tap and is held while it runs
    MixTap tap_ = nullptr;
    void* tapUser_ = nullptr;

    bool sdlAudio_ = false; // we initialised SDL's audio subsystem
    uint32_t output_ = 0;   // SDL audio device, 0 when none
    size_t bufferFrames_ = 0;
};

} // namespace eng

#include "engine/audio/backends/SdlAudioDevice.h"

#include "engine/audio/backends/MusicStream.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {

float clampVolume(float v) {
    if (std::isnan(v) || v < 0.f) return 0.f;
    return std::min(v, 1.f);
}

// Adds `n` frames of `clip` from frame `at`, times `gain`, into stereo `to`.
void addFrames(const Clip& clip, size_t at, size_t n, float gain, float* to) {
    if (clip.channels == 1) {
        const float* from = clip.samples.data() + at;
        for (size_t i = 0; i < n; ++i) {
            to[2 * i] += from[i] * gain;
            to[2 * i + 1] += from[i] * gain;
        }
        return;
    }
    const float* from = clip.samples.data() + at * Decoder::kChannels;
    for (size_t i = 0; i < n * Decoder::kChannels; ++i) to[i] += from[i] * gain;
}

void fillOutput(void* user, Uint8* stream, int bytes) {
    const auto frames = static_cast<size_t>(bytes) / (sizeof(float) * Decoder::kChannels);
    static_cast<SdlAudioDevice*>(user)->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

SdlAudioDevice::SdlAudioDevice(Output output, size_t smallestBuffer)
    : clips_(kMaxEffectFrames, [this](const std::string& path) { noteFailure(path); }) {
    voices_.reserve(kMaxVoices + 1);
    if (output != Output::Speakers) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound: no audio output (%s); playing silently", SDL_GetError());
        return;
    }
    sdlAudio_ = true;
    openOutput(smallestBuffer);
}

void SdlAudioDevice::openOutput(size_t smallestBuffer) {
    SDL_AudioSpec want{};
    want.freq = Decoder::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = Decoder::kChannels;
    want.callback = fillOutput;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL wants a power of two.
    const size_t first = std::bit_ceil(std::clamp(smallestBuffer, kMinBufferFrames, kLargestBufferFrames));
    for (size_t frames = first; output_ == 0 && frames <= kLargestBufferFrames; frames *= 2) {
        want.samples = static_cast<Uint16>(frames);
        // Rate, format and channels stay ours (SDL converts to what the
        // card wants). The buffer size may change: with it fixed, SDL would
        // cut the device's own buffers into ours and add their length again.
        output_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
    if (output_ == 0) {
        log("sound: no audio output (%s); playing silently", SDL_GetError());
        return;
    }
    bufferFrames_ = have.samples;
    // What the device gave, for a user who hears crackles (a size too small
    // for the machine) or late taps (one larger than asked).
    if (verbose()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        log("sound: %zu-frame buffers (%.1f ms) on the '%s' driver", bufferFrames_,
            1000.0 * static_cast<double>(bufferFrames_) / Decoder::kRate, driver ? driver : "?");
    }
    SDL_PauseAudioDevice(output_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // The callback must be gone before the state it mixes.
    if (output_ != 0) SDL_CloseAudioDevice(output_);
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Members go in reverse order: the music and effect threads are joined
    // before the failure list they write to.
}

void SdlAudioDevice::noteFailure(const std::string& path) {
    std::lock_guard lock(failuresMutex_);
    failures_.push_back(path);
    hasFailures_.store(true, std::memory_order_release);
}

// The verbose log belongs to the game thread, so misses found by the decoder
// threads wait here until the next call.
void SdlAudioDevice::reportFailures() {
    if (!hasFailures_.load(std::memory_order_acquire)) return;
    std::vector<std::string> paths;
    {
        std::lock_guard lock(failuresMutex_);
        paths.swap(failures_);
        hasFailures_.store(false, std::memory_order_relaxed);
    }
    for (const auto& p : paths) verboseOnce("sound does not decode: " + p);
}

void SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    reportFailures();
    std::unique_ptr<MusicStream> next;
    if (!path.empty())
        next = std::make_unique<MusicStream>(path, loop, kMusicAheadFrames,
                                             [this](const std::string& p) { noteFailure(p); });
    {
        std::lock_guard lock(mutex_);
        std::swap(music_, next);
        musicPaused_ = false;
    }
    // `next` now holds the old track; its decoder thread is joined here,
    // outside the lock, so the callback keeps running meanwhile.
}

void SdlAudioDevice::pauseMusic() {
    std::lock_guard lock(mutex_);
    musicPaused_ = true;
}

void SdlAudioDevice::resumeMusic() {
    std::lock_guard lock(mutex_);
    musicPaused_ = false;
}

void SdlAudioDevice::stopMusic() {
    reportFailures();
    std::unique_ptr<MusicStream> old;
    std::lock_guard lock(mutex_);
    old.swap(music_);
    musicPaused_ = false;
    // `old` dies after the lock is released (declared before it).
}

void SdlAudioDevice::setMusicVolume(float v) {
    std::lock_guard lock(mutex_);
    musicVolume_ = clampVolume(v);
}

void SdlAudioDevice::preloadEffect(const std::string& path) {
    if (!path.empty()) clips_.preload(path);
}

void SdlAudioDevice::playEffect(int id, const std::string& path, bool loop) {
    reportFailures();
    if (path.empty()) return; // a missing sound is silence, and over at once
    const Clip* clip = clips_.get(path);
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // Retire the oldest one-shot; only when all are loops, the oldest loop.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    voices_.push_back(Voice{id, clip, 0, loop, false});
}

void SdlAudioDevice::stopEffect(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SdlAudioDevice::stopAllEffects() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void SdlAudioDevice::pauseAllEffects() {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v.paused = true;
}

void SdlAudioDevice::resumeAllEffects() {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v.paused = false;
}

void SdlAudioDevice::setEffectsVolume(float v) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = clampVolume(v);
}

void SdlAudioDevice::setMixTap(MixTap tap, void* user) {
    std::lock_guard lock(tapMutex_);
    tap_ = tap;
    tapUser_ = user;
}

void SdlAudioDevice::mix(float* out, size_t frames) {
    constexpr size_t C = Decoder::kChannels;
    std::fill(out, out + frames * C, 0.f);
    {
        std::lock_guard lock(mutex_);
        if (music_ && !musicPaused_) music_->mixInto(out, frames, musicVolume_);
        const float gain = effectsVolume_;
        std::erase_if(voices_, [&](Voice& v) {
            if (v.paused || !v.clip->ready.load(std::memory_order_acquire)) return false;
            const size_t length = v.clip->frames();
            if (length == 0) return true; // did not decode: nothing will ever sound
            for (size_t done = 0; done < frames;) {
                const size_t n = std::min(frames - done, length - v.frame);
                addFrames(*v.clip, v.frame, n, gain, out + done * C);
                v.frame += n;
                done += n;
                if (v.frame == length) {
                    if (!v.loop) return true;
                    v.frame = 0;
                }
            }
            return false;
        });
    }
    for (size_t i = 0; i < frames * C; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    std::lock_guard lock(tapMutex_);
    if (tap_) tap_(tapUser_, out, frames);
}

void SdlAudioDevice::waitForDecoding() {
    clips_.waitUntilLoaded();
    MusicStream* music = nullptr;
    {
        std::lock_guard lock(mutex_);
        music = music_.get();
    }
    // Only this thread replaces the track, so the pointer outlives the wait.
    if (music) music->waitUntilBuffered();
    reportFailures();
}

bool SdlAudioDevice::musicPlaying() const {
    std::lock_guard lock(mutex_);
    return music_ && !music_->ended();
}

bool SdlAudioDevice::musicPaused() const {
    std::lock_guard lock(mutex_);
    return musicPaused_;
}

float SdlAudioDevice::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

float SdlAudioDevice::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

bool SdlAudioDevice::effectPlaying(int id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

size_t SdlAudioDevice::effectCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

} // namespace eng

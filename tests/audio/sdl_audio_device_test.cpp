#include "engine/audio/backends/SdlAudioDevice.h"

#include "engine/core/Log.h"

#include "SoundFiles.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::SoundFormat;
using test::TempDir;

// Lossless fixtures at the mixer's rate, so every mixed sample is known
// exactly (16-bit steps: 1/32768).
constexpr SoundFormat kMonoWav{"wav", "pcm_s16le", 44100, 1};
constexpr SoundFormat kStereoWav{"wav", "pcm_s16le", 44100, 2};
constexpr float kTol = 1e-4f;

constexpr size_t kLevelAFrames = 4410; // 0.1 s at 0.25
constexpr size_t kLevelBFrames = 8820; // 0.2 s at 0.125
constexpr size_t kRampFrames = 1000;   // effect ramp
constexpr size_t kSongFrames = 5000;   // music ramp

// Frame i of a ramp of `length` frames: distinct, non-zero, below 0.5.
float rampAt(size_t i, size_t length) {
    return static_cast<float>(i % length + 1) / static_cast<float>(2 * length);
}

std::vector<float> level(size_t frames, int channels, float v) {
    return std::vector<float>(frames * static_cast<size_t>(channels), v);
}

std::vector<float> ramp(size_t frames) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = rampAt(i, frames);
    return s;
}

class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        levelA = write("a.wav", kMonoWav, level(kLevelAFrames, 1, 0.25f));
        levelB = write("b.wav", kStereoWav, level(kLevelBFrames, 2, 0.125f));
        rampFx = write("ramp.wav", kMonoWav, ramp(kRampFrames));
        song = write("song.wav", kMonoWav, ramp(kSongFrames));
        garbage = tmp.write("garbage.m4a", std::string(5000, '\x5a'));
    }

    std::string write(const std::string& name, const SoundFormat& f, const std::vector<float>& s) {
        const std::string path = tmp / name;
        EXPECT_EQ(test::writeSound(path, f, s), "") << name;
        return path;
    }

    // The next `frames` frames of the mix; left and right must agree since
    // every fixture is the same on both sides.
    std::vector<float> mix(size_t frames) {
        std::vector<float> out(frames * 2, -9.f);
        device.mix(out.data(), frames);
        std::vector<float> left(frames);
        for (size_t i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
            left[i] = out[2 * i];
        }
        return left;
    }

    // Mixes in steps the music ring can always cover, waiting for the
    // decoder in between, so the result does not depend on thread timing.
    std::vector<float> mixBuffered(size_t frames) {
        std::vector<float> all;
        while (all.size() < frames) {
            device.waitForDecoding();
            const auto part = mix(std::min<size_t>(4096, frames - all.size()));
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // Every frame in [from, to) of `s` is `v`.
    static void expectLevel(const std::vector<float>& s, size_t from, size_t to, float v) {
        for (size_t i = from; i < to; ++i) ASSERT_NEAR(s[i], v, kTol) << "frame " << i;
    }

    TempDir tmp;
    std::string levelA, levelB, rampFx, song, garbage;
    SdlAudioDevice device{SdlAudioDevice::Output::Offline};
};

TEST_F(SdlAudioDeviceTest, EffectsSoundOverEachOtherAndEndOnTheirOwn) {
    device.playEffect(1, levelA, false);
    device.playEffect(2, levelB, false);
    device.waitForDecoding();
    const auto out = mix(10000);
    expectLevel(out, 0, kLevelAFrames, 0.375f);
    expectLevel(out, kLevelAFrames, kLevelBFrames, 0.125f);
    expectLevel(out, kLevelBFrames, 10000, 0.f);
    EXPECT_EQ(device.effectCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, LoopingEffectWrapsToItsFirstFrame) {
    device.playEffect(1, rampFx, true);
    device.waitForDecoding();
    const auto out = mix(2 * kRampFrames + 500);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], rampAt(i, kRampFrames), kTol) << i;
    EXPECT_TRUE(device.effectPlaying(1));
}

TEST_F(SdlAudioDeviceTest, StopEffectSilencesOnlyThatId) {
    device.playEffect(1, levelA, true);
    device.playEffect(2, levelB, true);
    device.waitForDecoding();
    mix(100);
    device.stopEffect(1);
    expectLevel(mix(100), 0, 100, 0.125f);
    EXPECT_FALSE(device.effectPlaying(1));
    EXPECT_TRUE(device.effectPlaying(2));
    device.stopAllEffects();
    expectLevel(mix(100), 0, 100, 0.f);
    EXPECT_EQ(device.effectCount(), 0u);
}

// Pausing holds each effect where it was; effects started while paused
// still play; resuming goes on from the held frame.
TEST_F(SdlAudioDeviceTest, PauseAllHoldsPositionsAndResumeAllGoesOn) {
    device.playEffect(1, rampFx, false);
    device.waitForDecoding();
    mix(300);
    device.pauseAllEffects();
    expectLevel(mix(200), 0, 200, 0.f);
    EXPECT_TRUE(device.effectPlaying(1));
    device.playEffect(2, levelA, false);
    device.waitForDecoding();
    expectLevel(mix(100), 0, 100, 0.25f);
    device.resumeAllEffects();
    const auto out = mix(100);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], rampAt(300 + i, kRampFrames) + 0.25f, kTol) << i;
}

TEST_F(SdlAudioDeviceTest, VolumesScaleTheirOwnPartAndTheSumIsClamped) {
    device.playMusic(song, true);
    device.playEffect(1, levelA, true);
    device.setEffectsVolume(0.5f);
    device.setMusicVolume(0.25f);
    const auto scaled = mixBuffered(1000);
    for (size_t i = 0; i < scaled.size(); ++i)
        ASSERT_NEAR(scaled[i], 0.125f + 0.25f * rampAt(i, kSongFrames), kTol) << i;

    device.stopMusic();
    device.setEffectsVolume(1.f);
    for (int id = 2; id <= 5; ++id) device.playEffect(id, levelA, true); // five at 0.25
    device.waitForDecoding();
    expectLevel(mix(100), 0, 100, 1.f);
}

TEST_F(SdlAudioDeviceTest, MusicStreamsPastItsBufferAndLoopsSeamlessly) {
    device.playMusic(song, true);
    // Three times what the decoder may run ahead, so the ring wraps too.
    const size_t n = 3 * SdlAudioDevice::kMusicAheadFrames;
    const auto out = mixBuffered(n);
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(out[i], rampAt(i, kSongFrames), kTol) << "frame " << i;
    EXPECT_TRUE(device.musicPlaying());
}

TEST_F(SdlAudioDeviceTest, MusicThatDoesNotLoopEnds) {
    device.playMusic(song, false);
    const auto out = mixBuffered(kSongFrames + 1000);
    for (size_t i = 0; i < kSongFrames; ++i) ASSERT_NEAR(out[i], rampAt(i, kSongFrames), kTol) << i;
    expectLevel(out, kSongFrames, out.size(), 0.f);
    EXPECT_FALSE(device.musicPlaying());
}

TEST_F(SdlAudioDeviceTest, MusicPausesInPlaceAndStopsForGood) {
    device.playMusic(song, true);
    mixBuffered(1000);
    device.pauseMusic();
    EXPECT_TRUE(device.musicPaused());
    expectLevel(mixBuffered(500), 0, 500, 0.f);
    device.resumeMusic();
    const auto out = mixBuffered(100);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], rampAt(1000 + i, kSongFrames), kTol) << i;
    device.stopMusic();
    EXPECT_FALSE(device.musicPlaying());
    expectLevel(mix(100), 0, 100, 0.f);
}

TEST_F(SdlAudioDeviceTest, NewMusicReplacesTheOldFromItsStart) {
    device.playMusic(levelA, true);
    mixBuffered(700);
    device.playMusic(song, true);
    const auto out = mixBuffered(100);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], rampAt(i, kSongFrames), kTol) << i;
}

// Stereo effects keep their two sides (mono ones are kept as one channel,
// which must not leak into these).
TEST_F(SdlAudioDeviceTest, StereoEffectsKeepBothSides) {
    std::vector<float> sides;
    for (size_t i = 0; i < kRampFrames; ++i) sides.insert(sides.end(), {rampAt(i, kRampFrames), -0.25f});
    const std::string stereo = write("sides.wav", kStereoWav, sides);
    device.playEffect(1, stereo, false);
    device.playEffect(2, levelA, false);
    device.waitForDecoding();
    std::vector<float> out(2 * 500);
    device.mix(out.data(), 500);
    for (size_t i = 0; i < 500; ++i) {
        ASSERT_NEAR(out[2 * i], rampAt(i, kRampFrames) + 0.25f, kTol) << i;
        ASSERT_NEAR(out[2 * i + 1], 0.f, kTol) << i;
    }
}

// A preloaded effect is decoded before it is played: its first play sounds
// what the file held at the preload, and the mono fixture is held as one
// channel of floats.
TEST_F(SdlAudioDeviceTest, PreloadedEffectsAreDecodedBeforeTheirFirstPlay) {
    device.preloadEffect(levelA);
    device.waitForDecoding();
    EXPECT_EQ(device.decodedEffectBytes(), kLevelAFrames * sizeof(float));
    EXPECT_EQ(device.effectCount(), 0u) << "a preload plays nothing";
    write("a.wav", kMonoWav, level(kLevelAFrames, 1, 0.5f));
    device.playEffect(1, levelA, false);
    expectLevel(mix(100), 0, 100, 0.25f);
}

// Played before its preload is through, an effect still starts at its
// first frame once it is in.
TEST_F(SdlAudioDeviceTest, AnEffectPlayedWhileItsPreloadIsPendingStartsAtItsFirstFrame) {
    device.preloadEffect(levelB);
    device.preloadEffect(rampFx);
    device.playEffect(1, rampFx, false);
    device.waitForDecoding();
    const auto out = mix(kRampFrames + 10);
    for (size_t i = 0; i < kRampFrames; ++i) ASSERT_NEAR(out[i], rampAt(i, kRampFrames), kTol) << i;
    expectLevel(out, kRampFrames, out.size(), 0.f);
}

// Effects are decoded once: changing the file afterwards changes nothing.
TEST_F(SdlAudioDeviceTest, EffectsAreDecodedOnceAndKept) {
    device.playEffect(1, levelA, false);
    device.waitForDecoding();
    write("a.wav", kMonoWav, level(kLevelAFrames, 1, 0.5f));
    device.playEffect(2, levelA, false);
    device.waitForDecoding();
    expectLevel(mix(100), 0, 100, 0.5f); // two copies of the first 0.25
}

TEST_F(SdlAudioDeviceTest, UndecodableSoundsAreSilentAndOver) {
    const std::string missing = tmp / "missing.mp3";
    for (const std::string& path : {garbage, missing, std::string()}) {
        SCOPED_TRACE(path);
        device.playMusic(path, true);
        device.playEffect(7, path, true);
        const auto out = mixBuffered(500);
        expectLevel(out, 0, out.size(), 0.f);
        EXPECT_FALSE(device.musicPlaying());
        EXPECT_FALSE(device.effectPlaying(7));
    }
}

// Misses are found on the decoder threads but logged on the game thread,
// once per file, and only when the host asked for verbose logging.
TEST_F(SdlAudioDeviceTest, UndecodableFilesAreLoggedOnceWhenVerbose) {
    setVerbose(true);
    resetVerboseOnce();
    ::testing::internal::CaptureStderr();
    device.playEffect(1, garbage, false);
    device.playMusic(garbage, false);
    device.waitForDecoding();
    device.playEffect(2, garbage, false);
    device.waitForDecoding();
    const std::string log = ::testing::internal::GetCapturedStderr();
    setVerbose(false);
    resetVerboseOnce();
    const std::string line = "sound does not decode: " + garbage;
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

// The tap hears each buffer exactly as the mix left it, and nothing once
// it is cleared.
TEST_F(SdlAudioDeviceTest, MixTapSeesEachFinishedBufferUntilCleared) {
    struct Heard {
        std::vector<float> samples;
        int calls = 0;
    } heard;
    device.setMixTap(
        [](void* user, const float* out, size_t frames) {
            auto* h = static_cast<Heard*>(user);
            h->samples.assign(out, out + frames * 2);
            ++h->calls;
        },
        &heard);
    device.playEffect(1, rampFx, false);
    device.waitForDecoding();
    std::vector<float> out(2 * 300);
    device.mix(out.data(), 300);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.samples, out);
    device.setMixTap(nullptr, nullptr);
    device.mix(out.data(), 300);
    EXPECT_EQ(heard.calls, 1);
}

// With nothing draining the mix (no sound card), effects pile up only to
// the voice limit, retiring the oldest.
TEST_F(SdlAudioDeviceTest, VoiceLimitRetiresTheOldest) {
    const int extra = 3;
    const int last = static_cast<int>(SdlAudioDevice::kMaxVoices) + extra;
    for (int id = 1; id <= last; ++id) device.playEffect(id, levelA, false);
    EXPECT_EQ(device.effectCount(), SdlAudioDevice::kMaxVoices);
    EXPECT_FALSE(device.effectPlaying(extra));
    EXPECT_TRUE(device.effectPlaying(extra + 1));
    EXPECT_TRUE(device.effectPlaying(last));
}

// The real SDL path, on drivers that need no sound card: the dummy driver
// opens with the buffer size asked for (it takes any) and pulls the mix; a
// driver that is not there leaves a device that still takes every call and
// keeps its state.
TEST(SdlAudioOutputTest, OpensWhereSdlCanAndKeepsStateWhereItCannot) {
    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string fx = tmp / "fx.wav";
    ASSERT_EQ(test::writeSound(fx, kMonoWav, level(4410, 1, 0.25f)), "");
    const struct {
        const char* driver;
        size_t smallestBuffer;
        size_t buffer; // frames the device gave; 0 without output
    } cases[] = {
        {"dummy", SdlAudioDevice::kSmallestBufferFrames, SdlAudioDevice::kSmallestBufferFrames},
        {"dummy", 1024, 1024},
        {"dummy", 0, SdlAudioDevice::kMinBufferFrames},
        {"dummy", 100000, SdlAudioDevice::kLargestBufferFrames},
        {"dummy", 300, 512},
        {"no-such-driver", SdlAudioDevice::kSmallestBufferFrames, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " asked for " + std::to_string(c.smallestBuffer));
        SDL_SetHint(SDL_HINT_AUDIODRIVER, c.driver);
        SdlAudioDevice device(SdlAudioDevice::Output::Speakers, c.smallestBuffer);
        EXPECT_EQ(device.hasOutput(), c.buffer != 0);
        EXPECT_EQ(device.bufferFrames(), c.buffer);
        device.playMusic(fx, true);
        device.pauseMusic();
        device.setMusicVolume(0.5f);
        device.playEffect(1, fx, true);
        device.pauseAllEffects();
        device.setEffectsVolume(0.75f);
        device.waitForDecoding();
        EXPECT_TRUE(device.musicPlaying());
        EXPECT_TRUE(device.musicPaused());
        EXPECT_FLOAT_EQ(device.musicVolume(), 0.5f);
        EXPECT_FLOAT_EQ(device.effectsVolume(), 0.75f);
        EXPECT_TRUE(device.effectPlaying(1));
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

} // namespace
} // namespace eng

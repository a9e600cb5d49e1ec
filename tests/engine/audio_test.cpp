/*
 * Drives AudioEngine through its public calls and checks its two outputs against each other: what
 * reaches the device and what reaches the listener. The fixture writes two files under a temporary
 * root, so a name either resolves to a full path or to an empty string. A play, stop or volume
 * call shows up in device->calls with its resolved path or clamped value, and in events with the
 * name or value the caller passed. The last test gives the engine no device and no roots.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/resources/AssetPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::TempDir;
using Kind = AudioEvent::Kind;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        // write() returns the full path, which the tests later expect the device to be given. The
        // contents need not be audio, since only paths and recorded calls are compared.
        voice = tmp.write("follow the list please.m4a", "not really sound");
        music = tmp.write("music/market.mp3", "not really music");
        paths.setRoots({tmp.path()});
        auto dev = std::make_unique<RecordingAudioDevice>();
        // Taken before the move, because dev is null afterwards. The engine owns the device, so
        // this pointer is good only as long as audio lives.
        device = dev.get();
        audio = std::make_unique<AudioEngine>(std::move(dev), paths);
        audio->listener = [this](const AudioEvent& e) { events.push_back(e); };
    }
    TempDir tmp;
    std::string voice;
    std::string music;
    AssetPaths paths;
    RecordingAudioDevice* device = nullptr;
    std::unique_ptr<AudioEngine> audio;
    std::vector<AudioEvent> events;
};

TEST_F(AudioEngineTest, ForwardsEveryCallInOrderWithResolvedPaths) {
    audio->playBackgroundMusic("music/market.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    const int id = audio->playEffect("follow the list please.m4a");
    // This name resolves to nothing, yet the call still reaches the device, with an empty path,
    // loop set and an id of its own.
    const int missing = audio->playEffect("no such sound.wav", true);
    audio->stopEffect(id);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();

    // One expected device call. Fields that a call does not use are expected to be "", false and
    // 0.
    struct Want {
        const char* op;
        std::string path;
        bool loop;
        int id;
    };
    const std::vector<Want> want = {
        {"playMusic", music, true, 0},     {"pauseMusic", "", false, 0},
        {"resumeMusic", "", false, 0},     {"playEffect", voice, false, id},
        {"playEffect", "", true, missing}, {"stopEffect", "", false, id},
        {"pauseAllEffects", "", false, 0}, {"resumeAllEffects", "", false, 0},
        {"stopAllEffects", "", false, 0},  {"stopMusic", "", false, 0},
    };
    // Fatal on purpose: the loop below indexes calls by the positions in want and would read past
    // the end if calls were missing.
    ASSERT_EQ(device->calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(device->calls[i].op, want[i].op);
        EXPECT_EQ(device->calls[i].path, want[i].path);
        EXPECT_EQ(device->calls[i].loop, want[i].loop);
        EXPECT_EQ(device->calls[i].id, want[i].id);
    }

    // The listener sees the names as the game wrote them, not the paths.
    const std::vector<Kind> kinds = {Kind::MusicPlay,       Kind::MusicPause,       Kind::MusicResume,
                                     Kind::EffectPlay,      Kind::EffectPlay,       Kind::EffectStop,
                                     Kind::EffectsPauseAll, Kind::EffectsResumeAll, Kind::EffectsStopAll,
                                     Kind::MusicStop};
    ASSERT_EQ(events.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << "event " << i;
    EXPECT_EQ(events[0].file, "music/market.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[3].file, "follow the list please.m4a");
    EXPECT_EQ(events[3].id, id);
    EXPECT_EQ(events[4].file, "no such sound.wav");
    EXPECT_EQ(events[5].id, id);
}

TEST_F(AudioEngineTest, EffectIdsCountFromOneInCallOrder) {
    // Odd turns (1 and 3) play the real file, even turns (2 and 4) ask for a missing one, and the
    // ids still run 1, 2, 3, 4 with no gap.
    for (int want = 1; want <= 4; ++want) {
        // Missing files still take an id: the game may stop them later.
        EXPECT_EQ(audio->playEffect(want % 2 ? "follow the list please.m4a" : "missing.wav"), want);
        EXPECT_EQ(device->calls.back().id, want);
        EXPECT_EQ(events.back().id, want);
    }
}

// A preload is a hint to the device, not sound: listeners (the runner's
// trace) and the recorded calls read the same with or without it, and no
// effect id is spent on it.
TEST_F(AudioEngineTest, PreloadsReachTheDeviceResolvedAndLeaveCallsAndEventsAlone) {
    audio->preloadEffects({"follow the list please.m4a", "no such sound.wav", "music/market.mp3"});
    EXPECT_EQ(device->preloads, (std::vector<std::string>{voice, music})) << "missing files are skipped";
    EXPECT_TRUE(device->calls.empty());
    EXPECT_TRUE(events.empty());
    // Id 1 shows that the three preloaded names used up no ids.
    EXPECT_EQ(audio->playEffect("follow the list please.m4a"), 1);
    ASSERT_EQ(device->calls.size(), 1u);
    EXPECT_EQ(device->calls[0].op, "playEffect");
}

TEST_F(AudioEngineTest, VolumesAreClampedForTheDeviceButReportedAsPassed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float passed;
        // What the device is sent and what the getter returns afterwards: 5 becomes 1, -1 becomes
        // 0, and NaN becomes 0.
        float device;
    };
    const std::vector<Case> cases = {{0.5f, 0.5f}, {5.f, 1.f}, {-1.f, 0.f}, {nan, 0.f},    {1.f, 1.f},
                                     {0.f, 0.f},   {inf, 1.f}, {-inf, 0.f}, {1.0001f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.passed));
        audio->setBackgroundMusicVolume(c.passed);
        EXPECT_EQ(device->calls.back().op, "setMusicVolume");
        // Exact float comparison works here because the expected value is either the passed one
        // unchanged or one of the bounds 0 and 1.
        EXPECT_EQ(device->calls.back().value, c.device);
        EXPECT_EQ(audio->backgroundMusicVolume(), c.device);
        EXPECT_EQ(events.back().kind, Kind::MusicVolume);

        audio->setEffectsVolume(c.passed);
        EXPECT_EQ(device->calls.back().op, "setEffectsVolume");
        EXPECT_EQ(device->calls.back().value, c.device);
        EXPECT_EQ(audio->effectsVolume(), c.device);
        EXPECT_EQ(events.back().kind, Kind::EffectsVolume);

        // The two setters above each added one event, so the last two are the music volume and
        // then the effects volume.
        for (const AudioEvent* e : {&events[events.size() - 2], &events.back()}) {
            // NaN never equals itself, so EXPECT_EQ would fail even when the value was passed on
            // unchanged.
            if (std::isnan(c.passed)) {
                EXPECT_TRUE(std::isnan(e->value));
            } else {
                EXPECT_EQ(e->value, c.passed);
            }
        }
    }
}

TEST(AudioEngineNoDevice, NullDeviceIsReplacedByARecordingOne) {
    AssetPaths paths;
    AudioEngine audio(nullptr, paths);
    audio.playBackgroundMusic("bg.mp3", true);
    EXPECT_EQ(audio.playEffect("tap.wav"), 1);
    audio.setEffectsVolume(2.f);
    // The cast gives null for any other device type, and the fatal check after it guards the uses
    // of rec.
    auto* rec = dynamic_cast<RecordingAudioDevice*>(&audio.device());
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->calls.size(), 3u);
    EXPECT_EQ(rec->calls[0].op, "playMusic");
    EXPECT_EQ(rec->calls[0].path, "") << "no roots: nothing resolves";
    // The third call is the effects volume, where the 2 that was passed has been clamped to 1.
    EXPECT_EQ(rec->calls[2].value, 1.f);
}

} // namespace
} // namespace eng

// The home screen driven frame by frame: its timeline, play, the sound
// switch, the title tap and the back key.
#include "game/bridge/HostClass.h"
#include "game/kit/VekButton.h"
#include "game/screens/HelloWorld.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest-spi.h>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class HomeTest : public GameHarness {
  protected:
    // Built before frame 1, so frame k is k/60 s after creation.
    void SetUp() override {
        GameHarness::SetUp();
        home = start<HelloWorld>();
        ASSERT_NE(home, nullptr);
    }
    eng::Node* playMenu() const { return item("play.png")->parent(); }
    eng::Node* soundMenu() const { return item("radio.png")->parent(); }
    eng::Sprite* title() const { return sprite("name.png"); }
    eng::Sprite* speaker() const { return sprite("speaker.png"); }
    eng::Sprite* waves() const {
        for (eng::Sprite* s : all<eng::Sprite>())
            if (s->imageName().rfind("Wave_", 0) == 0) return s;
        return nullptr;
    }
    static void expectAt(const eng::Node* n, eng::Vec2 p) {
        EXPECT_NEAR(n->x(), p.x, 1e-3f);
        EXPECT_NEAR(n->y(), p.y, 1e-3f);
    }
    HelloWorld* home = nullptr;
};

TEST_F(HomeTest, TitleFliesInWithinTheFirstSecond) {
    expectAt(title(), {1000, 1000});
    EXPECT_FLOAT_EQ(title()->scaleX(), 0.f);
    runTo(59);
    EXPECT_GT(title()->x(), 395.f + 1.f);
    runTo(60);
    expectAt(title(), {395, 536});
    EXPECT_FLOAT_EQ(title()->scaleX(), 1.f);
    EXPECT_NEAR(title()->rotation(), 360.f, 1e-3f);
    EXPECT_EQ(title()->numberOfRunningActions(), 0u);
}

// Each drop starts in the frame its step fires and lasts 60 frames.
TEST_F(HomeTest, DropInStepsAtHalfAndOneAndAHalfSeconds) {
    struct Drop {
        const char* what;
        eng::Vec2 home;
    };
    struct Step {
        std::uint64_t firesAt; // frame of the step
        std::vector<Drop> drops;
    };
    const std::vector<Step> steps = {
        {30, {{"play", {435, 198}}}},
        {90, {{"sound", {140, 147}}, {"speaker", {140, 141}}, {"waves", {200, 180}}}},
    };
    auto node = [&](const std::string& w) -> eng::Node* {
        if (w == "play") return playMenu();
        if (w == "sound") return soundMenu();
        if (w == "speaker") return speaker();
        return waves();
    };
    for (const Step& step : steps) {
        runTo(step.firesAt);
        for (const Drop& d : step.drops) EXPECT_GT(node(d.what)->y(), 900.f) << d.what; // still above
        runTo(step.firesAt + 59);
        for (const Drop& d : step.drops) EXPECT_GT(std::abs(node(d.what)->y() - d.home.y), 0.5f) << d.what;
        runTo(step.firesAt + 60);
        for (const Drop& d : step.drops) {
            SCOPED_TRACE(d.what);
            expectAt(node(d.what), d.home);
        }
    }
}

TEST_F(HomeTest, DropInEndsAtTwoAndAHalfSeconds) {
    runTo(149);
    EXPECT_EQ(home->fetchEffectStep(), 4);
    EXPECT_TRUE(home->isScheduled(&HelloWorld::btnEffect));
    runTo(150);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    EXPECT_FALSE(home->isScheduled(&HelloWorld::btnEffect));
    EXPECT_TRUE(home->isScheduled(&HelloWorld::textEffect));
}

TEST_F(HomeTest, TouchTurnsOnAtThreeSeconds) {
    runTo(179);
    EXPECT_EQ(home->fetchMenuLock(), 100);
    EXPECT_FALSE(home->isTouchEnabled());
    runTo(180);
    EXPECT_EQ(home->fetchMenuLock(), 0);
    EXPECT_TRUE(home->isTouchEnabled());
}

// 7.5 s jelly, 12.5 s double turn, 17.5 s jelly again.
TEST_F(HomeTest, TitleEffectsAlternateEveryFiveSecondsFromSevenAndAHalf) {
    runTo(449);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    EXPECT_EQ(title()->numberOfRunningActions(), 0u);
    runTo(450);
    EXPECT_EQ(home->fetchEffectStep(), 2);
    runTo(451);
    EXPECT_GT(title()->scaleX(), 1.f); // jelly widens first
    EXPECT_FLOAT_EQ(title()->rotation(), 360.f);
    runTo(600);
    EXPECT_EQ(title()->numberOfRunningActions(), 0u); // 2.5 s wobble over
    runTo(750);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    runTo(780);
    EXPECT_NEAR(title()->scaleX(), 0.2f, 1e-4f); // shrunk at half way
    runTo(810);
    EXPECT_NEAR(title()->scaleX(), 1.f, 1e-4f);
    EXPECT_NEAR(title()->rotation(), 360.f * 3, 1e-2f);
    runTo(1050);
    EXPECT_EQ(home->fetchEffectStep(), 2);
}

TEST_F(HomeTest, PlayIsLockedBeforeThreeSeconds) {
    runTo(178);
    const std::uint64_t lift = tap(435, 198); // lifts in frame 180, before the timer
    ASSERT_EQ(lift, 180u);
    runTo(400);
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    expectAt(playMenu(), {435, 198});
    EXPECT_EQ(runningScreen(), "HelloWorld");
}

TEST_F(HomeTest, PlayJumpsAndOpensLevelSelectEightTenthsLater) {
    runTo(400);
    const std::uint64_t lift = tap(435, 198);
    EXPECT_EQ(effectCount("button.m4a"), 1u);
    EXPECT_EQ(soundsOf(Kind::EffectPlay).back().frame, lift);
    runTo(lift + 42); // the 0.7 s jump
    expectAt(playMenu(), {435, 158});
    runTo(lift + 48);
    EXPECT_EQ(runningScreen(), "HelloWorld");
    runTo(lift + 49);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().frame, lift + 49);
}

// The runner's lines play here as in chores-sim: the script's tap lifts with
// the frame after it, where the helper's tap has run that frame already.
TEST_F(HomeTest, ScriptLinesPlayAsTheRunnerPlaysThem) {
    play("wait 3.5\n"
         "tap 435 198              # down in frame 211, up with the next\n"
         "expect frame == 211\n"
         "frames 49\n"
         "expect scene == \"HelloWorld\"\n"
         "frames 1                 # 49 frames after the lift\n"
         "expect scene == \"LevelScreen\"\n");
    EXPECT_EQ(effectCount("button.m4a"), 1u);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().frame, 261u);
    EXPECT_NONFATAL_FAILURE(play("expect scene == \"HelloWorld\""),
                            "line 1: expected scene == \"HelloWorld\", got \"LevelScreen\"");
    EXPECT_NONFATAL_FAILURE(play("dump here.json"), "line 1: the harness plays no dump");
}

TEST_F(HomeTest, SoundSwitchIsLockedWhileDroppingIn) {
    runTo(120);
    tap(centre(item("radio.png")));
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    EXPECT_EQ(music, 1);
}

// The last four sound calls: button, music, effects volume, music volume.
TEST_F(HomeTest, SoundSwitchOffThenOn) {
    struct Switch {
        std::int32_t musicAfter;
        Kind musicCall;
        float volume;
        eng::Vec2 waves;
        bool speakerPulses;
    };
    const Switch switches[] = {{0, Kind::MusicPause, 0.f, {201000000, 181000000}, false},
                               {1, Kind::MusicResume, 1.f, {200, 180}, true}};
    runTo(200);
    for (const Switch& sw : switches) {
        SCOPED_TRACE(sw.musicAfter);
        tap(140, 147);
        EXPECT_EQ(music, sw.musicAfter);
        ASSERT_GE(sounds.size(), 4u);
        const std::vector<SoundEvent> last(sounds.end() - 4, sounds.end());
        EXPECT_EQ(last[0].event.file, "button.m4a");
        EXPECT_EQ(last[1].event.kind, sw.musicCall);
        EXPECT_EQ(last[2].event.kind, Kind::EffectsVolume);
        EXPECT_FLOAT_EQ(last[2].event.value, sw.volume);
        EXPECT_EQ(last[3].event.kind, Kind::MusicVolume);
        EXPECT_FLOAT_EQ(last[3].event.value, sw.volume);
        expectAt(waves(), sw.waves);
        EXPECT_EQ(speaker()->numberOfRunningActions() > 0, sw.speakerPulses);
    }
    runFrames(6);
    EXPECT_LT(speaker()->scaleX(), 1.f); // pulsing again
}

TEST_F(HomeTest, SwitchingOffMidPulseKeepsTheSpeakerScale) {
    runTo(206);
    down(140, 147);
    runFrames(1);
    const float held = speaker()->scaleX(); // the scale the switch will freeze
    ASSERT_GT(held, 0.9f);
    ASSERT_LT(held, 1.f);
    up(140, 147);
    runFrames(61);
    ASSERT_EQ(music, 0);
    EXPECT_FLOAT_EQ(speaker()->scaleX(), held);
}

TEST_F(HomeTest, TitleTapIsAnsweredOnceEveryThreeSeconds) {
    runTo(200);
    ASSERT_EQ(home->fetchEffectStep(), 1);
    tap(395, 536);
    EXPECT_EQ(home->fetchTitleTouchLock(), 1);
    EXPECT_EQ(home->fetchEffectStep(), 2); // the tap advanced the alternation
    EXPECT_GT(title()->numberOfRunningActions(), 0u);
    tap(395, 536);
    EXPECT_EQ(home->fetchEffectStep(), 2); // ignored while locked
    runTo(201 + 180 - 1);                  // the lock was set as the first touch began, in frame 201
    EXPECT_EQ(home->fetchTitleTouchLock(), 1);
    runTo(201 + 180);
    EXPECT_EQ(home->fetchTitleTouchLock(), 0);
    tap(395, 536);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    tap(900, 100); // elsewhere: nothing
    EXPECT_EQ(home->fetchEffectStep(), 1);
}

TEST_F(HomeTest, BackKeyCallsTheHostAndStays) {
    runTo(10);
    backKey();
    runFrames(2);
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].cls, kHostClass);
    EXPECT_EQ(host->calls[0].method, "getInstance");
    EXPECT_EQ(host->calls[0].signature,
              "()Lcom/fendaro/kids/toddlers/supermarket/shopping/cartwillowclient;");
    EXPECT_EQ(host->calls[0].frame, 11u);
    EXPECT_EQ(runningScreen(), "HelloWorld");
    EXPECT_EQ(scenes.size(), 1u);
}

class HomeSoundOffTest : public GameHarness {};

TEST_F(HomeSoundOffTest, WithSoundOffTheWavesNeverShowAndTheSpeakerStaysStill) {
    music = 0;
    start<HelloWorld>();
    runTo(1);
    const auto pauses = soundsOf(Kind::MusicPause);
    const auto volumes = soundsOf(Kind::EffectsVolume);
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].event.value, 0.f);
    EXPECT_TRUE(soundsOf(Kind::MusicResume).empty());
    runTo(300);
    eng::Sprite* waves = nullptr;
    for (eng::Sprite* s : all<eng::Sprite>())
        if (s->imageName().rfind("Wave_", 0) == 0) waves = s;
    ASSERT_NE(waves, nullptr);
    EXPECT_FLOAT_EQ(waves->x(), 2010000000.f);
    EXPECT_FLOAT_EQ(waves->y(), 1810000000.f);
    eng::Sprite* speaker = sprite("speaker.png");
    EXPECT_FLOAT_EQ(speaker->scaleX(), 1.f);
    EXPECT_EQ(speaker->numberOfRunningActions(), 0u);
    tap(140, 147); // on: the waves come at once
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(waves->x(), 200.f);
    EXPECT_FLOAT_EQ(waves->y(), 180.f);
}

TEST_F(HomeSoundOffTest, WithSoundOnTheEffectsVolumeIsFull) {
    start<HelloWorld>();
    runTo(1);
    const auto volumes = soundsOf(Kind::EffectsVolume);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].event.value, 5.f);
    EXPECT_EQ(soundsOf(Kind::MusicResume).size(), 1u);
}

} // namespace
} // namespace chores::test

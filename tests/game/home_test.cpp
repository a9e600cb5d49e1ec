// The home screen driven frame by frame in the wide frame: its timeline,
// play, the sound switch, the title tap and the back key. Positions are
// design points, turned into world points by dp.
#include "game/bridge/HostClass.h"
#include "game/kit/VekButton.h"
#include "game/screens/HelloWorld.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest-spi.h>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class WideHome : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
    }
    std::uint64_t tapAt(float designX, float designY) { return tap(dp(designX, designY)); }
    eng::Sprite* waves() const {
        for (eng::Sprite* s : all<eng::Sprite>())
            if (s->imageName().rfind("Wave_", 0) == 0) return s;
        return nullptr;
    }
    // At the design point `p`, in world points.
    static void expectAt(const eng::Node* n, eng::Vec2 p) {
        ASSERT_NE(n, nullptr);
        const eng::Vec2 w = dp(p);
        EXPECT_NEAR(n->x(), w.x, 1e-3f);
        EXPECT_NEAR(n->y(), w.y, 1e-3f);
    }
};

class HomeTest : public WideHome {
  protected:
    // Built before frame 1, so frame k is k/60 s after creation.
    void SetUp() override {
        WideHome::SetUp();
        home = start<HelloWorld>();
        ASSERT_NE(home, nullptr);
    }
    eng::Node* playMenu() const { return item("play.png")->parent(); }
    eng::Node* soundMenu() const { return item("radio.png")->parent(); }
    eng::Sprite* title() const { return sprite("name.png"); }
    eng::Sprite* speaker() const { return sprite("speaker.png"); }
    HelloWorld* home = nullptr;
};

TEST_F(HomeTest, TitleFliesInWithinTheFirstSecond) {
    expectAt(title(), {1000, 1000});
    EXPECT_FLOAT_EQ(title()->scaleX(), 0.f);
    runTo(59);
    EXPECT_GT(title()->x(), dp(395, 0).x + 1.f);
    runTo(60);
    expectAt(title(), {395, 536});
    EXPECT_FLOAT_EQ(title()->scaleX(), kU);
    EXPECT_FLOAT_EQ(title()->scaleY(), kU);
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
        for (const Drop& d : step.drops) EXPECT_GT(node(d.what)->y(), dp(0, 900).y) << d.what; // still above
        runTo(step.firesAt + 59);
        for (const Drop& d : step.drops)
            EXPECT_GT(std::abs(node(d.what)->y() - dp(d.home).y), 0.5f) << d.what;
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
    EXPECT_GT(title()->scaleX(), kU); // jelly widens first
    EXPECT_FLOAT_EQ(title()->rotation(), 360.f);
    runTo(600);
    EXPECT_EQ(title()->numberOfRunningActions(), 0u); // 2.5 s wobble over
    runTo(750);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    runTo(780);
    EXPECT_NEAR(title()->scaleX(), 0.2f * kU, 1e-4f); // shrunk at half way
    runTo(810);
    EXPECT_NEAR(title()->scaleX(), kU, 1e-4f);
    EXPECT_NEAR(title()->rotation(), 360.f * 3, 1e-2f);
    runTo(1050);
    EXPECT_EQ(home->fetchEffectStep(), 2);
}

TEST_F(HomeTest, PlayIsLockedBeforeThreeSeconds) {
    runTo(178);
    const std::uint64_t lift = tapAt(435, 198); // lifts in frame 180, before the timer
    ASSERT_EQ(lift, 180u);
    runTo(400);
    EXPECT_EQ(effectCount("button.m4a"), 0u);
    expectAt(playMenu(), {435, 198});
    EXPECT_EQ(runningScreen(), "HelloWorld");
}

TEST_F(HomeTest, PlayJumpsAndOpensLevelSelectEightTenthsLater) {
    runTo(400);
    const std::uint64_t lift = tapAt(435, 198);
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
// the frame after it, where the helper's tap has run that frame already. A
// script's points are the engine's world points, here the wide frame's.
TEST_F(HomeTest, ScriptLinesPlayAsTheRunnerPlaysThem) {
    const eng::Vec2 at = dp(435, 198);
    play("wait 3.5\n"
         "tap " +
         std::to_string(at.x) + " " + std::to_string(at.y) +
         "  # down in frame 211, up with the next\n"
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

// The jump is 50 points high: on its way down to the pressed point the
// button first rises well above where it stood.
TEST_F(HomeTest, PlayRisesAboveItsRestWhileJumping) {
    runTo(400);
    const float rest = playMenu()->y();
    const std::uint64_t lift = tapAt(435, 198);
    float highest = rest;
    for (std::uint64_t f = lift + 1; f <= lift + 42; ++f) {
        runTo(f);
        highest = std::max(highest, playMenu()->y());
    }
    EXPECT_GT(highest, rest + 20.f);
}

// The drops bounce: the play button reaches its rest at about a third of
// its second, leaves it again and settles at the end.
TEST_F(HomeTest, DropInLandsEarlyAndBounces) {
    const float rest = dp(435, 198).y;
    const float near = 0.01f * (dp(0, 1000).y - rest);
    runTo(30);
    std::uint64_t landed = 0;
    float afterLanding = rest;
    for (std::uint64_t f = 31; f <= 90; ++f) {
        runTo(f);
        const float y = playMenu()->y();
        if (!landed && std::abs(y - rest) < near) landed = f;
        if (landed) afterLanding = std::max(afterLanding, y);
    }
    ASSERT_NE(landed, 0u);
    EXPECT_LT(landed, 30u + 30u);
    EXPECT_GT(afterLanding, rest + near); // up again after the first landing
    expectAt(playMenu(), {435, 198});
}

// The sound waves are drawn over the radio and the speaker they come from.
TEST_F(HomeTest, WavesAreDrawnOverTheRadio) {
    ASSERT_EQ(waves()->parent(), soundMenu()->parent());
    ASSERT_EQ(waves()->parent(), speaker()->parent());
    EXPECT_GT(waves()->zOrder(), soundMenu()->zOrder());
    EXPECT_GT(waves()->zOrder(), speaker()->zOrder());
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
        tapAt(140, 147);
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
    const eng::Vec2 switchedOn{speaker()->scaleX(), speaker()->scaleY()};
    runFrames(6);
    EXPECT_NE(speaker()->scaleX(), switchedOn.x); // pulsing again, on both axes
    EXPECT_NE(speaker()->scaleY(), switchedOn.y);
}

TEST_F(HomeTest, SwitchingOffMidPulseKeepsTheSpeakerScale) {
    runTo(206);
    const eng::Vec2 radio = dp(140, 147);
    down(radio.x, radio.y);
    runFrames(1);
    const float held = speaker()->scaleX(); // the scale the switch will freeze
    ASSERT_GT(held, 0.9f * kSx);
    ASSERT_LT(held, kSx);
    up(radio.x, radio.y);
    runFrames(61);
    ASSERT_EQ(music, 0);
    EXPECT_FLOAT_EQ(speaker()->scaleX(), held);
}

TEST_F(HomeTest, TitleTapIsAnsweredOnceEveryThreeSeconds) {
    runTo(200);
    ASSERT_EQ(home->fetchEffectStep(), 1);
    tapAt(395, 536);
    EXPECT_EQ(home->fetchTitleTouchLock(), 1);
    EXPECT_EQ(home->fetchEffectStep(), 2); // the tap advanced the alternation
    EXPECT_GT(title()->numberOfRunningActions(), 0u);
    tapAt(395, 536);
    EXPECT_EQ(home->fetchEffectStep(), 2); // ignored while locked
    runTo(201 + 180 - 1);                  // the lock was set as the first touch began, in frame 201
    EXPECT_EQ(home->fetchTitleTouchLock(), 1);
    runTo(201 + 180);
    EXPECT_EQ(home->fetchTitleTouchLock(), 0);
    tapAt(395, 536);
    EXPECT_EQ(home->fetchEffectStep(), 1);
    tapAt(900, 100); // elsewhere: nothing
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

class HomeSoundOffTest : public WideHome {};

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
    expectAt(waves(), {2010000000, 1810000000});
    eng::Sprite* speaker = sprite("speaker.png");
    EXPECT_FLOAT_EQ(speaker->scaleX(), kSx);
    EXPECT_FLOAT_EQ(speaker->scaleY(), kSy);
    EXPECT_EQ(speaker->numberOfRunningActions(), 0u);
    tapAt(140, 147); // on: the waves come at once
    EXPECT_EQ(music, 1);
    expectAt(waves(), {200, 180});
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

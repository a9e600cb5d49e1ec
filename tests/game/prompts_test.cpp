// Voice prompts: each plays its one file, scheduled on the caller's layer.
#include "engine/nodes/Layer.h"
#include "game/screens/SoundFile.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

class PromptsTest : public GameHarness {
  protected:
    // Runs one frame after the swap so the new scene is in place before a test schedules on its
    // layer. The pointer is a plain one: a later call replaces the scene that holds the layer, so
    // don't use the old pointer after that.
    eng::Layer* level() {
        eng::Scene* s = eng::Scene::create();
        eng::Layer* l = eng::Layer::create();
        s->addChild(l);
        engine->replaceScene(s);
        runFrames(1);
        return l;
    }
};

struct Prompt {
    // Plain function pointer, so a prompt must be a static member that needs no object.
    void (*play)();
    const char* file;
};
const Prompt kPrompts[] = {
    {&SoundFile::star, "Star.m4a"},
    {&SoundFile::followTheList, "follow the list please.m4a"},
    {&SoundFile::itsTimeToDoShoping, "its time to do shopping.m4a"},
    {&SoundFile::ohhsToy, "wow toys.m4a"},
    {&SoundFile::payBill, "its time to pay the bill.m4a"},
    {&SoundFile::Correct, "Items in Bucket.m4a"},
    {&SoundFile::thanku, "thank you.m4a"},
    {&SoundFile::inCorrect, "incorrect 2.m4a"},
    {&SoundFile::stamp, "stamp.m4a"},
    {&SoundFile::coin, "cashregister.m4a"},
};

TEST_F(PromptsTest, EachPromptPlaysItsFileOnceAfterItsDelay) {
    eng::Layer* l = level();
    for (const Prompt& p : kPrompts) {
        SCOPED_TRACE(p.file);
        // At 60 frames a second 0.1 s is 6 frames: scheduled at frame 100, a prompt is silent
        // through 105 and plays in 106.
        const std::uint64_t set = frameCount();
        l->scheduleOnce(p.play, 0.1f);
        runTo(set + 5);
        EXPECT_EQ(effectCount(p.file), 0u);
        runTo(set + 6);
        ASSERT_EQ(effectCount(p.file), 1u);
        const SoundEvent& e = sounds.back();
        EXPECT_EQ(e.event.kind, eng::AudioEvent::Kind::EffectPlay);
        EXPECT_FALSE(e.event.loop);
        EXPECT_EQ(e.frame, set + 6);
        // Five times the delay again, so a prompt that repeated would be counted.
        runFrames(30);
        EXPECT_EQ(effectCount(p.file), 1u);
    }
}

TEST_F(PromptsTest, TwoPromptsAtOneMomentBothPlay) {
    eng::Layer* l = level();
    l->scheduleOnce(&SoundFile::Correct, 0.1f);
    l->scheduleOnce(&SoundFile::thanku, 0.1f);
    runFrames(6);
    // Fatal on purpose: with fewer than two sounds the index below would wrap round.
    ASSERT_EQ(effects().size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2].frame, sounds.back().frame);
}

TEST_F(PromptsTest, APromptPendingWhenTheSceneIsReplacedNeverPlays) {
    eng::Layer* l = level();
    l->scheduleOnce(&SoundFile::payBill, 0.1f);
    // Half the delay; the swap's own frame makes four of six, so the prompt is still pending when
    // its layer goes.
    runFrames(3);
    level(); // a new scene replaces the level
    runFrames(30);
    EXPECT_EQ(effectCount("its time to pay the bill.m4a"), 0u);
}

} // namespace
} // namespace chores::test

// The swipe: cuts once a flight with the fruit's own juice and splash, the
// bomb's blast ending the level early, the trail and its colour count, the
// swipe sound's start and stop (a cancel stops it too), and touches behind
// the open settings panel.
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/ParticleDefinition.h"
#include "tests/game/fruit_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class FruitSwipeTest : public FruitHarness {
  protected:
    // The particle effects and splashes made by cuts, in order.
    std::vector<eng::ParticleSystem*> juices() const {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* c : level->children())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c)) out.push_back(p);
        return out;
    }
    std::vector<eng::Sprite*> splashes() const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* c : level->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c);
                s && s->imageName().find("_Flits.png") != std::string::npos)
                out.push_back(s);
        return out;
    }
    std::size_t stopsOf(unsigned id) const {
        std::size_t n = 0;
        for (const SoundEvent& e : soundsOf(Kind::EffectStop))
            n += e.event.id == static_cast<int>(id) ? 1 : 0;
        return n;
    }
};

// --- cuts -------------------------------------------------------------------------

struct CutRow {
    int fruit;
    int second; // a throw of it with nothing else in the air 40 frames later
    const char* cutImage;
    const char* juice;
    const char* splash;
};
// Fruit 5's first throw shares its second with the bomb: take its second one.
const CutRow kCuts[] = {
    {1, 1, "Orance_Cut.png", "orange_partical.plist", "Orange_Flits.png"},
    {2, 2, "painepal_Cut.png", "yellow_partical.plist", "Orange_Flits.png"},
    {3, 3, "orange3_Cut.png", "yellow_partical.plist", "Yellow_Flits.png"},
    {4, 4, "orange4_Cut.png", "orange_partical.plist", "Orange_Flits.png"},
    {5, 11, "orange4_Cut.png", "red_partical.plist", "red_Flits.png"},
    {6, 6, "orange5_Cut.png", "green_partical.plist", "green_Flits.png"},
};

class FruitCutTest : public FruitSwipeTest, public ::testing::WithParamInterface<CutRow> {};

// A swipe through a fruit in the air: its cut image, the cut sound, the
// count, its own juice and splash where it was (the splash fades in 2 s);
// the fruit flies on.
TEST_P(FruitCutTest, ASwipeThroughAFruitCutsItWithItsOwnJuiceAndSplash) {
    const CutRow& r = GetParam();
    runTo(kSecond * static_cast<std::uint64_t>(r.second) + 40);
    eng::Sprite* f = level->fruit(r.fruit);
    const Hit cut = swipeOnto(f);
    EXPECT_EQ(f->imageName(), r.cutImage);
    EXPECT_EQ(level->state().cuttable[static_cast<std::size_t>(r.fruit)], 0);
    EXPECT_EQ(level->state().fruitsCut, 1);
    EXPECT_EQ(playFrames("Fruit Cutting.m4a"), std::vector<std::uint64_t>{cut.frame});
    const std::vector<eng::ParticleSystem*> j = juices();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]->definition().textureFileName, juiceImage(r.juice));
    EXPECT_EQ(j[0]->position(), cut.at);
    EXPECT_FLOAT_EQ(j[0]->scale(), kU);
    EXPECT_EQ(j[0]->zOrder(), 0);
    const std::vector<eng::Sprite*> s = splashes();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->imageName(), r.splash);
    EXPECT_EQ(s[0]->position(), cut.at);
    EXPECT_FLOAT_EQ(s[0]->scaleX(), 0.7f * kU);
    EXPECT_FLOAT_EQ(s[0]->scaleY(), 0.7f * kU);
    EXPECT_EQ(s[0]->zOrder(), 0);
    // The fruit flies on, cut.
    EXPECT_EQ(f->numberOfRunningActions(), 1u);
    runTo(cut.frame + 119);
    EXPECT_GT(s[0]->opacity(), 0);
    runTo(cut.frame + 120);
    EXPECT_EQ(s[0]->opacity(), 0);
    EXPECT_EQ(f->imageName(), r.cutImage);
}

INSTANTIATE_TEST_SUITE_P(Fruit, FruitCutTest, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<CutRow>& i) {
                             return "Fruit" + std::to_string(i.param.fruit);
                         });

// Two fruits in the air at once (fruit 1 falling, fruit 2 rising): one
// swipe cuts both, with one swipe sound for the whole swipe.
TEST_F(FruitSwipeTest, OneSwipeOverTwoFruitsCutsBoth) {
    runTo(2 * kSecond + 10);
    const Hit first = swipeOnto(level->state().fruit1);
    const Hit second = moveOnto(level->state().fruit2);
    EXPECT_EQ(level->state().fruitsCut, 2);
    EXPECT_EQ(level->state().fruit1->imageName(), "Orance_Cut.png");
    EXPECT_EQ(level->state().fruit2->imageName(), "painepal_Cut.png");
    EXPECT_EQ(playFrames("Fruit Cutting.m4a"), (std::vector<std::uint64_t>{first.frame, second.frame}));
    EXPECT_EQ(juices().size(), 2u);
    EXPECT_EQ(splashes().size(), 2u);
    EXPECT_EQ(playFrames("Swoosh.m4a"), std::vector<std::uint64_t>{first.frame});
    lift(second.at);
}

// The fruit of the bomb's second shares its path: one point on both cuts
// the fruit, then the bomb blows up, hides, and the level ends a second
// later with the blast going on under the panel.
TEST_F(FruitSwipeTest, AFruitThenTheBombOnItsPath) {
    runTo(5 * kSecond + 30);
    ASSERT_EQ(level->state().bomb->position(), level->state().fruit5->position());
    const Hit hit = swipeOnto(level->state().bomb);
    EXPECT_EQ(level->state().fruitsCut, 1);
    std::vector<std::string> inFrame;
    for (const SoundEvent& e : soundsOf(Kind::EffectPlay))
        if (e.frame == hit.frame) inFrame.push_back(e.event.file);
    EXPECT_EQ(inFrame, (std::vector<std::string>{"Swoosh.m4a", "Fruit Cutting.m4a", "Bomb Blast.m4a"}));
    EXPECT_FALSE(level->state().bomb->isVisible());
    EXPECT_EQ(level->state().bombLive, 0);
    EXPECT_EQ(level->state().bombBlast->position(), hit.at);
    EXPECT_FALSE(level->isScheduled(&FruitCutting::StartJump));
    EXPECT_FALSE(level->isScheduled(&FruitCutting::BombJump));
    EXPECT_FALSE(level->isScheduled(&FruitCutting::updatetime));

    // The blast: 14 pictures, 0.2 s (12 frames) each, from the frame after
    // the hit, the last one staying. levelComplete comes a second after the
    // hit; it stops the swipe sound of the finger still down, and the level
    // takes no more touches.
    struct Shown {
        std::uint64_t after;
        const char* image;
    };
    const auto blastShows = [&](const Shown& s) {
        SCOPED_TRACE(s.image);
        runTo(hit.frame + s.after);
        EXPECT_EQ(level->state().bombBlast->imageName(), s.image);
        EXPECT_EQ(level->state().bombBlast->position(), hit.at);
    };
    blastShows({1, "bomb_anim_1.png"});
    blastShows({13, "bomb_anim_2.png"});
    runTo(hit.frame + 59);
    EXPECT_EQ(level->chromeState().completeBackground, nullptr);
    EXPECT_EQ(stopsOf(level->state().swooshId), 0u);
    runTo(hit.frame + 60);
    ASSERT_NE(level->chromeState().completeBackground, nullptr);
    EXPECT_EQ(stopsOf(level->state().swooshId), 1u);
    EXPECT_FALSE(level->isTouchEnabled());
    blastShows({66, "bomb_anim_6.png"});
    blastShows({162, "bomb_anim_14.png"});
    blastShows({240, "bomb_anim_14.png"});
    EXPECT_EQ(playFrames("firecraker.mp3"), std::vector<std::uint64_t>{hit.frame + 60});
    // No more throws after the blast; one star for one fruit.
    EXPECT_EQ(playFrames("Fruitthrow.m4a").size(), 5u);
    EXPECT_TRUE(level->chromeState().star1->isVisible());
    EXPECT_FALSE(level->chromeState().star2->isVisible());
    EXPECT_EQ(spritesShowing("labelcomp_bg.png"), 1u);
}

// A second pass over a cut fruit shows the cut image again and nothing
// more; a pass over the exploded bomb only hides it again, and the level
// still completes a second after the blast, not after the pass.
TEST_F(FruitSwipeTest, SecondPassesChangeNothingButTheirImages) {
    runTo(5 * kSecond + 30);
    const Hit blast = swipeOnto(level->state().bomb);
    lift(blast.at);
    ASSERT_EQ(level->state().fruitsCut, 1);
    runFrames(20);
    level->state().fruit5->setImage("orange5_Full.png"); // to see the cut image come back
    level->state().bomb->setVisible(true);
    const Hit again = swipeOnto(level->state().fruit5);
    EXPECT_EQ(level->state().fruit5->imageName(), "orange4_Cut.png");
    EXPECT_FALSE(level->state().bomb->isVisible());
    EXPECT_EQ(level->state().fruitsCut, 1);
    EXPECT_EQ(playFrames("Fruit Cutting.m4a").size(), 1u);
    EXPECT_EQ(playFrames("Bomb Blast.m4a").size(), 1u);
    EXPECT_EQ(juices().size(), 1u);
    EXPECT_EQ(splashes().size(), 1u);
    EXPECT_EQ(level->state().bombBlast->numberOfRunningActions(), 1u);
    lift(again.at);
    runTo(blast.frame + 59);
    EXPECT_EQ(level->chromeState().completeBackground, nullptr);
    runTo(blast.frame + 60);
    EXPECT_NE(level->chromeState().completeBackground, nullptr);
}

// A finger that goes down and lifts without moving leaves one trail point
// where it touched, plays no swipe sound and cuts nothing, even on a fruit.
TEST_F(FruitSwipeTest, ATapWithoutAMoveLeavesATrailPointOnly) {
    runTo(kSecond + 40);
    const eng::Vec2 at = level->state().fruit1->position();
    down(at.x, at.y);
    runFrames(1);
    EXPECT_EQ(level->state().streakPoints, 1);
    ASSERT_NE(trail(), nullptr);
    EXPECT_EQ(trail()->position(), at);
    lift(at);
    ASSERT_EQ(trail()->points().size(), 1u);
    EXPECT_EQ(trail()->points().front().position, at);
    EXPECT_EQ(level->state().fruitsCut, 0);
    EXPECT_EQ(level->state().cuttable[1], 1);
    EXPECT_TRUE(playFrames("Swoosh.m4a").empty());
    EXPECT_TRUE(playFrames("Fruit Cutting.m4a").empty());
    EXPECT_EQ(level->state().swooshPlaying, 0);
}

// --- the trail ------------------------------------------------------------------------

// Every touch starts a new yellow trail under the finger; the point count
// runs on across trails, and each time it passes 100 the trail takes the
// platform generator's next three numbers as red, green and blue.
TEST_F(FruitSwipeTest, EachTouchANewYellowTrailAndANewColourEvery101Points) {
    const std::vector<eng::Color3B> colours = trailColours(2);
    const eng::Color3B yellow{255, 255, 0};
    int points = 0;
    // Five touches of one down and 19 moves: 100 points, all yellow.
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        const eng::Vec2 from = clear(0);
        down(from.x, from.y);
        runFrames(1);
        ++points;
        eng::MotionStreak* s = trail();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->points().empty()); // a new ribbon: the last one's points are gone
        EXPECT_EQ(trailCount(), 1u);
        EXPECT_EQ(s->zOrder(), 5);
        EXPECT_FLOAT_EQ(s->fadeTime(), 0.5f);
        EXPECT_FLOAT_EQ(s->minSegment(), 1.f);
        EXPECT_FLOAT_EQ(s->strokeWidth(), 10.f);
        ASSERT_NE(s->texture(), nullptr);
        EXPECT_EQ(s->color(), yellow);
        for (int m = 1; m <= 19; ++m) {
            const eng::Vec2 p = clear(m);
            move(p.x, p.y);
            runFrames(1);
            ++points;
            EXPECT_EQ(s->position(), p);
        }
        EXPECT_EQ(level->state().streakPoints, points);
        EXPECT_EQ(s->color(), yellow);
        EXPECT_FALSE(s->points().empty());
        lift(clear(19));
    }
    // The 101st point is the next touch's first: its new trail turns at once.
    const eng::Vec2 from = clear(0);
    down(from.x, from.y);
    runFrames(1);
    EXPECT_EQ(level->state().streakPoints, 0);
    EXPECT_EQ(trail()->color(), colours[0]);
    // And again 101 points later, in the middle of a swipe.
    for (int m = 1; m <= 100; ++m) {
        const eng::Vec2 p = clear(m % 90);
        move(p.x, p.y);
        runFrames(1);
    }
    EXPECT_EQ(level->state().streakPoints, 100);
    EXPECT_EQ(trail()->color(), colours[0]);
    move(clear(5).x, clear(5).y);
    runFrames(1);
    EXPECT_EQ(level->state().streakPoints, 0);
    EXPECT_EQ(trail()->color(), colours[1]);
    EXPECT_EQ(level->state().fruitsCut, 0); // the corner stayed clear of every throw
}

// --- the swipe sound ------------------------------------------------------------------

struct LiftRow {
    const char* name;
    bool cancelled;
};
const LiftRow kLifts[] = {{"Ended", false}, {"Cancelled", true}};

class FruitSwooshTest : public FruitSwipeTest, public ::testing::WithParamInterface<LiftRow> {
  protected:
    // The finger lifts, or the engine cancels the touch, as the row says; one frame.
    void endTouch(const LiftRow& r, eng::Vec2 at) {
        if (r.cancelled)
            cancel(at.x, at.y);
        else
            up(at.x, at.y);
        runFrames(1);
    }
};

// The first move of a touch starts the swipe sound looping, once; the
// finger's end, or the engine cancelling the touch, stops it by its id, so
// the next touch's first move starts it again.
TEST_P(FruitSwooshTest, TheSwipeSoundLoopsFromTheFirstMoveToTheLift) {
    const LiftRow& r = GetParam();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        swipeThrough({clear(0), clear(1), clear(2), clear(3)});
        const std::vector<SoundEvent> plays = soundsOf(Kind::EffectPlay);
        ASSERT_EQ(playFrames("Swoosh.m4a").size(), static_cast<std::size_t>(round + 1));
        const SoundEvent& swoosh = plays.back();
        EXPECT_EQ(swoosh.event.file, "Swoosh.m4a");
        EXPECT_TRUE(swoosh.event.loop);
        EXPECT_EQ(static_cast<int>(level->state().swooshId), swoosh.event.id);
        EXPECT_EQ(level->state().swooshPlaying, 1);
        EXPECT_EQ(stopsOf(level->state().swooshId), 0u);
        const eng::Vec2 at = clear(3);
        endTouch(r, at);
        EXPECT_EQ(stopsOf(level->state().swooshId), 1u);
        EXPECT_EQ(level->state().swooshPlaying, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lift, FruitSwooshTest, ::testing::ValuesIn(kLifts),
                         [](const ::testing::TestParamInfo<LiftRow>& i) {
                             return std::string(i.param.name);
                         });

// --- behind the open panel --------------------------------------------------------------

// The open panel's shade, a button over the whole screen, takes every new
// touch. A finger already swiping when a second one opens the panel is
// the level's own: its moves and its lift are ignored while the panel is
// open, and nothing flies; after the close it cuts again, its swipe sound
// still looping from before.
TEST_F(FruitSwipeTest, AFingerSwipingBehindTheOpenPanelIsIgnored) {
    runTo(kSecond + 30);
    swipeThrough({clear(0), clear(1)});
    ASSERT_EQ(level->state().swooshPlaying, 1);
    const int points = level->state().streakPoints;
    const eng::Vec2 pause = centre(level->chromeState().pauseItem);
    tapWith(pause, 1);
    ASSERT_EQ(level->chromeState().touchLocked, 1000);
    ASSERT_TRUE(engine->isPaused());

    const eng::Vec2 fruitAt = level->state().fruit1->position();
    const eng::Vec2 trailAt = trail()->position();
    move(fruitAt.x, fruitAt.y);
    runFrames(1);
    EXPECT_EQ(level->state().streakPoints, points);
    EXPECT_EQ(trail()->position(), trailAt);
    EXPECT_EQ(level->state().fruitsCut, 0);
    EXPECT_EQ(level->state().fruit1->imageName(), "Orance_Full.png");
    // A new touch lands on the shade and starts nothing.
    const eng::Vec2 from = clear(5);
    tapWith(from, 2);
    EXPECT_EQ(level->state().streakPoints, points);
    runFrames(30);
    EXPECT_EQ(level->state().fruit1->position(), fruitAt);
    EXPECT_EQ(level->state().timeValueLabel->string(), "99");

    const eng::Vec2 close = centre(level->chromeState().panelCloseItem);
    tapWith(close, 1);
    ASSERT_EQ(level->chromeState().touchLocked, 0);
    const Hit hit = moveOnto(level->state().fruit1);
    EXPECT_EQ(level->state().fruitsCut, 1);
    EXPECT_EQ(level->state().streakPoints, points + 1);
    EXPECT_EQ(trail()->position(), hit.at);
    EXPECT_EQ(playFrames("Swoosh.m4a").size(), 1u);
    lift(hit.at);
    EXPECT_EQ(level->state().swooshPlaying, 0);
}

// Lifted while the panel is open, that finger's swipe still ends its sound:
// nothing loops behind the panel.
TEST_P(FruitSwooshTest, ASwipeEndingBehindTheOpenPanelStopsItsSound) {
    const LiftRow& r = GetParam();
    runTo(kSecond + 30);
    swipeThrough({clear(0), clear(1)});
    ASSERT_EQ(level->state().swooshPlaying, 1);
    tapWith(centre(level->chromeState().pauseItem), 1);
    ASSERT_EQ(level->chromeState().touchLocked, 1000);
    const eng::Vec2 at = clear(1);
    endTouch(r, at);
    EXPECT_EQ(stopsOf(level->state().swooshId), 1u);
    EXPECT_EQ(level->state().swooshPlaying, 0);
    EXPECT_EQ(level->state().fruitsCut, 0);
}

// The shade takes one finger at a time: a second one lands on the level,
// which claims it and ignores it. If that is the level's first touch and it
// moves on after the close, there is no trail to follow it yet.
TEST_F(FruitSwipeTest, AFirstTouchBehindTheOpenPanelMovesOnWithoutATrail) {
    press(level->chromeState().pauseItem);
    ASSERT_EQ(level->chromeState().touchLocked, 1000);
    const eng::Vec2 a = clear(0), b = clear(10);
    down(a.x, a.y, 1); // the shade's
    runFrames(1);
    down(b.x, b.y, 2); // the level's, ignored
    runFrames(1);
    EXPECT_EQ(level->state().streakPoints, 0);
    EXPECT_EQ(trail(), nullptr);
    const eng::Vec2 close = centre(level->chromeState().panelCloseItem);
    tapWith(close, 3);
    ASSERT_EQ(level->chromeState().touchLocked, 0);
    const eng::Vec2 c = clear(20);
    move(c.x, c.y, 2);
    runFrames(1);
    EXPECT_EQ(trail(), nullptr);
    EXPECT_EQ(level->state().streakPoints, 1);
    EXPECT_EQ(level->state().swooshPlaying, 1);
    lift(c, 2);
    EXPECT_EQ(level->state().swooshPlaying, 0);
}

} // namespace
} // namespace chores::test

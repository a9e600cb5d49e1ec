// Level completion in each level: the per-frame rule, the panel and the
// celebration, the star reveal at its boundaries, and the four buttons.
#include "engine/nodes/ParticleSystem.h"
#include "tests/game/chrome_fixture.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

// gtest needs these names to be unique and made of letters, digits or underscores, which rules out
// spaces and punctuation.
std::string levelName(const ::testing::TestParamInfo<LevelKind>& i) {
    return kindName(i.param);
}

class CompletionTest : public ChromeHarness, public ::testing::WithParamInterface<LevelKind> {};

// --- the rule --------------------------------------------------------------------------------

struct RuleRow {
    LevelKind kind;
    // The number of tasks at which the per-frame rule completes the level.
    int target;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RuleRow;
// otherwise a failure prints the row as raw bytes.
void PrintTo(const RuleRow& r, std::ostream* os) {
    *os << kindName(r.kind) << " target " << r.target;
}
class CompletionRuleTest : public ChromeHarness, public ::testing::WithParamInterface<RuleRow> {};

// A task counted by the frame's input is seen by that frame's rule;
// levelComplete follows 1 s (60 frames) later, once.
TEST_P(CompletionRuleTest, CompletesOneSecondAfterTheTargetIsSeen) {
    const RuleRow& r = GetParam();
    TapLevel* level = buildOwn<TapLevel>(r.kind);
    const ChromeState& chrome = level->chromeState();
    runFrames(1);
    // Sampled after the first frame, so the check below sees five frames add exactly five ticks.
    const int ticks = chrome.frameTicks;
    runFrames(5);
    EXPECT_EQ(chrome.frameTicks, ticks + 5);

    // Starting at 1 makes target - 1 lifts, 8 for recycling's 9. The 30 frames that follow show
    // that one short of the target starts nothing.
    for (int i = 1; i < r.target; ++i) lift();
    runFrames(30);
    EXPECT_EQ(chrome.tasksDone, r.target - 1);
    EXPECT_EQ(chrome.completeBackground, nullptr);

    // The last task is done by hand instead of with lift(), so the ticks can be read between the
    // finger going down and coming up.
    down(kFree.x, kFree.y);
    runFrames(1);
    up(kFree.x, kFree.y);
    // The lift is handled in the next frame, hence the + 1.
    const std::uint64_t seen = frameCount() + 1;
    const int ticksBefore = chrome.frameTicks;
    runFrames(1);
    // Once the rule has seen the target it replaces the count with 1000, so this value means that
    // completion is under way.
    EXPECT_EQ(chrome.tasksDone, 1000);
    // The frame that sees the target still counts its own tick; the count stands still from the
    // next frame on.
    EXPECT_EQ(chrome.frameTicks, ticksBefore + 1);
    runTo(seen + 59);
    EXPECT_EQ(chrome.completeBackground, nullptr);
    EXPECT_EQ(chrome.frameTicks, ticksBefore + 1); // the per-frame update is off
    runTo(seen + 60);
    ASSERT_NE(chrome.completeBackground, nullptr);
    EXPECT_EQ(framesOf(Kind::EffectPlay, "firecraker.mp3"), std::vector<std::uint64_t>{seen + 60});
    // Five more seconds, enough to show that the one-second timer does not fire again and build a
    // second panel.
    runFrames(300);
    EXPECT_EQ(effectCount("firecraker.mp3"), 1u);
    EXPECT_EQ(chrome.tasksDone, 1000);
}

// Two fingers lifted in one frame take the count from one short of the
// target to one past it.
TEST_P(CompletionRuleTest, ACountThatStepsPastTheTargetStillCompletes) {
    const RuleRow& r = GetParam();
    TapLevel* level = buildOwn<TapLevel>(r.kind);
    runFrames(5);
    for (int i = 1; i < r.target; ++i) lift();
    ASSERT_EQ(level->chromeState().tasksDone, r.target - 1);
    // Separate touch ids make these two fingers. Both are lifted before a single runFrames, so
    // recycling goes from 8 tasks to 10 and no frame's rule sees exactly 9; a test for equality
    // would miss it.
    down(kFree.x, kFree.y, 0);
    down(kFree.x + 100, kFree.y, 1);
    runFrames(1);
    up(kFree.x, kFree.y, 0);
    up(kFree.x + 100, kFree.y, 1);
    runFrames(1);
    // lifts() keeps the true number of tasks, while tasksDone already holds the rule's 1000.
    EXPECT_EQ(level->lifts(), r.target + 1);
    EXPECT_EQ(level->chromeState().tasksDone, 1000);
    runFrames(60);
    EXPECT_NE(level->chromeState().completeBackground, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Level, CompletionRuleTest,
                         ::testing::Values(RuleRow{LevelKind::Recycle, 9}, RuleRow{LevelKind::Cleaning, 5}),
                         [](const ::testing::TestParamInfo<RuleRow>& i) { return kindName(i.param.kind); });

// --- the panel and the celebration ----------------------------------------------------------

struct PanelRow {
    LevelKind kind;
    // Vertical shift of the background and the blank from the design centre: -40 puts them at y
    // 384 - 40 = 344, -50 at 334.
    float d;
    bool ownLayer; // completeLayer holds the upper parts
    eng::Vec2 titleAt, titleScale;
    eng::Vec2 starScale;
    eng::Vec2 starsAt[3];
    eng::Vec2 homeAt, levelSelectAt, nextAt, restartAt;
    // Stands for both visible and enabled; the button is built and placed even when this is false.
    bool nextShown;
    // Depth of four of the five effects. The banner stars sit at 1500 in all levels.
    int particleZ;
    // The level-specific first steps.
    bool pauseShown, pauseEnabled, layerTouch;
    // Names of the level hooks that levelComplete calls, in order; empty when it calls none.
    std::vector<std::string> hooks;
    // Advertisements asked for by levelComplete itself, not by a button pressed later.
    int ads;
};
// The rows must keep the order of LevelKind, because the test indexes them by the enum's value. A
// row out of place would run its own level under another level's name.
const PanelRow kPanelRows[] = {
    {LevelKind::Market,
     -40,
     true,
     {512, 284},
     {kU, kU},
     {2 * kSx, 2 * kSy},
     {{305, 327}, {511, 352}, {719, 327}},
     {334, 227},
     {484, 227},
     {634, 227},
     {150, 96},
     true,
     5500,
     true,
     true,
     true,
     {},
     0},
    {LevelKind::Recycle,
     -40,
     false,
     {512, 284},
     {kU, kU},
     {2 * kSx, 2 * kSy},
     {{305, 327}, {511, 352}, {719, 327}},
     {374, 187},
     {524, 187},
     {674, 187},
     {190, 56},
     true,
     5500,
     false,
     false,
     false,
     {},
     0},
    {LevelKind::Fruit,
     -40,
     true,
     {512, 344},
     {kU, kU},
     {2 * kSx, 2 * kSy},
     {{305, 327}, {511, 352}, {705, 327}},
     {374, 187},
     {524, 187},
     {674, 187},
     {190, 116},
     true,
     5500,
     true,
     false,
     false,
     {"stopLevelSounds"},
     0},
    {LevelKind::Cleaning,
     -50,
     true,
     {512, 334},
     {kSx, kSy},
     {2 * kU, 2 * kU},
     {{305, 317}, {511, 342}, {719, 317}},
     {511, 177},
     {674, 2.27e17f},
     {674, 177},
     {190, 106},
     false,
     4000,
     true,
     false,
     false,
     {"levelMenusOff"},
     1},
};

TEST_P(CompletionTest, BuildsTheLevelsPanelAndCelebration) {
    const PanelRow& r = kPanelRows[static_cast<int>(GetParam())];
    LevelChrome* level = startLevel(r.kind);
    // Both counts are taken after the level has started, so that whatever its start caused is left
    // out of the differences below.
    const std::size_t adsBefore = hostCalls("displayInterstitial");
    const std::size_t hooksBefore = hooksOf(level)->hooks.size();
    // Called directly, with no frame run afterwards, so all that follows checks what this one call
    // builds before any timer or action moves it.
    level->levelComplete();
    const std::uint64_t at = frameCount();

    // First steps.
    EXPECT_EQ(level->chromeState().pauseMenu->isVisible(), r.pauseShown);
    EXPECT_EQ(level->chromeState().pauseMenu->isEnabled(), r.pauseEnabled);
    EXPECT_EQ(level->isTouchEnabled(), r.layerTouch);
    std::vector<std::string> called;
    for (std::size_t i = hooksBefore; i < hooksOf(level)->hooks.size(); ++i)
        called.push_back(hooksOf(level)->hooks[i].name);
    EXPECT_EQ(called, r.hooks);
    EXPECT_EQ(hostCalls("displayInterstitial") - adsBefore, static_cast<std::size_t>(r.ads));
    EXPECT_EQ(eventsAt(Kind::EffectPlay, at, "firecraker.mp3"), 1u);

    // The parent expected for the title, blank, stars and buttons: completeLayer where the level
    // has one, the level itself for recycling.
    eng::Node* panel = level;
    if (r.ownLayer) {
        ASSERT_NE(level->chromeState().completeLayer, nullptr);
        EXPECT_EQ(level->chromeState().completeLayer->parent(), level);
        EXPECT_EQ(level->chromeState().completeLayer->zOrder(), 5000);
        panel = level->chromeState().completeLayer;
    } else {
        EXPECT_EQ(level->chromeState().completeLayer, nullptr);
    }

    // What one sprite of the panel must look like; the loop below checks the six of them alike.
    struct Part {
        eng::Sprite* sprite;
        const char* image;
        eng::Node* parent;
        int z;
        eng::Vec2 at, scale;
    };
    // The background's parent is the level even where a completeLayer exists, so it stays behind
    // that layer: 1000 against 5000.
    const Part parts[] = {
        {level->chromeState().completeBackground,
         "labelcomp_bg.png",
         level,
         1000,
         {512, 384 + r.d},
         {kSx, kSy}},
        {level->chromeState().completeTitle, "labelcomp_level.png", panel, 2000, r.titleAt, r.titleScale},
        {level->chromeState().completeBlank, "labelcomp_blank.png", panel, 2000, {512, 384 + r.d}, {kU, kU}},
        {level->chromeState().star1, "labelcomp_star.png", panel, 2000, r.starsAt[0], r.starScale},
        {level->chromeState().star2, "labelcomp_star.png", panel, 2000, r.starsAt[1], r.starScale},
        {level->chromeState().star3, "labelcomp_star.png", panel, 2000, r.starsAt[2], r.starScale},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.image);
        ASSERT_NE(p.sprite, nullptr);
        EXPECT_EQ(p.sprite->imageName(), p.image);
        EXPECT_EQ(p.sprite->parent(), p.parent);
        EXPECT_EQ(p.sprite->zOrder(), p.z);
        expectAt(p.sprite, p.at.x, p.at.y);
        expectScale(p.sprite, p.scale);
    }
    // The stars are built hidden; the starCount timer, checked at the end of this test, shows them
    // one by one.
    for (eng::Sprite* star :
         {level->chromeState().star1, level->chromeState().star2, level->chromeState().star3})
        EXPECT_FALSE(star->isVisible());
    EXPECT_FLOAT_EQ(level->chromeState().star2->rotation(), 10.f);
    EXPECT_FALSE(level->chromeState().star1->isFlipX());
    // The third star is the first one's image mirrored, so the outer two lean opposite ways from
    // one picture.
    EXPECT_TRUE(level->chromeState().star3->isFlipX());

    struct Btn {
        VekButtonImage* item;
        VekButton* menu;
        const char* image;
        eng::Vec2 at;
    };
    const Btn buttons[] = {
        {level->chromeState().homeItem, level->chromeState().homeMenu, "labelcomp_home.png", r.homeAt},
        {level->chromeState().levelSelectItem, level->chromeState().levelSelectMenu, "labelcomp_menu.png",
         r.levelSelectAt},
        {level->chromeState().nextItem, level->chromeState().nextMenu, "labelcomp_next.png", r.nextAt},
        {level->chromeState().restartItem, level->chromeState().restartMenu, "labelcomp_close.png",
         r.restartAt},
    };
    for (const Btn& b : buttons) {
        SCOPED_TRACE(b.image);
        ASSERT_NE(b.menu, nullptr);
        EXPECT_EQ(imageOf(b.item->normalImage()), b.image);
        // Pressed and unpressed look the same, so the sign of a press is the jelly action that
        // CompleteButtonTest looks for.
        EXPECT_EQ(imageOf(b.item->selectedImage()), b.image);
        EXPECT_EQ(b.menu->parent(), panel);
        EXPECT_EQ(b.menu->zOrder(), 3000);
        expectAt(b.menu, b.at.x, b.at.y);
        expectScale(b.item, {kU, kU});
    }
    // Cleaning is the row where this is false: it has no next level to lead to.
    EXPECT_EQ(level->chromeState().nextItem->isVisible(), r.nextShown);
    EXPECT_EQ(level->chromeState().nextItem->isEnabled(), r.nextShown);

    struct Effect {
        eng::ParticleSystem* p;
        eng::Vec2 at;
        int z;
    };
    // Positions are the same in all levels and the depth differs. At 5500 the effects lie above a
    // completeLayer at 5000; cleaning's 4000 puts them under it.
    const Effect effects[] = {
        {level->chromeState().bannerStars, {512, 384}, 1500},
        {level->chromeState().blueStars, {922, 138}, r.particleZ},
        {level->chromeState().blueStarParticles, {122, 662}, r.particleZ},
        {level->chromeState().pinkStarParticles, {917, 662}, r.particleZ},
        {level->chromeState().runningStars, {512, 512}, r.particleZ},
    };
    for (const Effect& e : effects) {
        ASSERT_NE(e.p, nullptr);
        EXPECT_EQ(e.p->parent(), level);
        EXPECT_EQ(e.p->zOrder(), e.z);
        expectAt(e.p, e.at.x, e.at.y);
        expectScale(e.p, {kU, kU});
    }
    EXPECT_FLOAT_EQ(level->chromeState().bannerStars->duration(), 10.f);
    // The reveal is already armed when levelComplete returns; StarRevealTest follows it from
    // there.
    EXPECT_TRUE(level->isScheduled(&LevelChrome::starCount));
}

INSTANTIATE_TEST_SUITE_P(Level, CompletionTest,
                         ::testing::Values(LevelKind::Market, LevelKind::Recycle, LevelKind::Fruit,
                                           LevelKind::Cleaning),
                         levelName);

// --- the star reveal -----------------------------------------------------------------------

struct StarRow {
    LevelKind kind;
    int counter; // frames counted when the level completes, or fruits cut
    // The rows sit on both sides of each limit. A count of 6000 frames earns three stars and 6001
    // two; 10 fruits earn one and 11 two, 30 earn two and 31 three. For the supermarket the count
    // at the star matters: 5882 + 119 = 6001 at the second.
    int stars;
    // The scale a star has once its growth ends, which differs from the scale the panel builds it
    // with.
    eng::Vec2 revealed;
};
// Recycling and cleaning stop counting as they complete. The supermarket
// counts on through the reveal, and the rule reads the count at every star:
// the third, 3 s after levelComplete, sees the 179 frames since (its timer
// runs before the frame's count), the second 119.
const StarRow kStarRows[] = {
    {LevelKind::Market, 5821, 3, {kSx, kSy}}, {LevelKind::Market, 5882, 2, {kSx, kSy}},
    {LevelKind::Recycle, 6000, 3, {kU, kU}},  {LevelKind::Recycle, 6001, 2, {kU, kU}},
    {LevelKind::Cleaning, 6000, 3, {kU, kU}}, {LevelKind::Cleaning, 6001, 2, {kU, kU}},
    {LevelKind::Fruit, 10, 1, {kSx, kSy}},    {LevelKind::Fruit, 11, 2, {kSx, kSy}},
    {LevelKind::Fruit, 30, 2, {kSx, kSy}},    {LevelKind::Fruit, 31, 3, {kSx, kSy}},
};

void PrintTo(const StarRow& r, std::ostream* os) {
    *os << kindName(r.kind) << " counter " << r.counter;
}

// Brings a level to completion at a chosen count, by the level's own route to it, then follows the
// stars frame by frame.
class StarRevealTest : public ChromeHarness, public ::testing::WithParamInterface<StarRow> {
  protected:
    // Frames until the level's count reaches `ticks`.
    void runUntilTicks(const LevelChrome* level, int ticks) {
        while (level->chromeState().frameTicks < ticks) runFrames(1);
        // Stepping by single frames stops exactly on the count, so this fails when the count was
        // already past `ticks` on entry. The level's update must be running, or the loop above has
        // no end. A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(level->chromeState().frameTicks, ticks);
    }
};

// Star k shows at k s after levelComplete and grows for 0.5 s (the second
// of two: 0.1 s); its cue comes 0.1 s after it; the reveal stops itself
// after the last star earned.
TEST_P(StarRevealTest, RevealsOneStarASecond) {
    const StarRow& r = GetParam();
    TapLevel* level = buildOwn<TapLevel>(r.kind);
    const ChromeState& chrome = level->chromeState();
    std::uint64_t at = 0; // the frame levelComplete's timers count from
    switch (r.kind) {
    case LevelKind::Recycle:
    case LevelKind::Cleaning: {
        // All tasks but the last; then the last finger goes down in the
        // frame before the counter and lifts in the frame that reaches it,
        // where the rule ends the count.
        const int target = r.kind == LevelKind::Recycle ? 9 : 5;
        for (int i = 1; i < target; ++i) lift();
        // Two frames short, because lift() takes two: for 6000 the count stops at 5998, the finger
        // goes down in 5999 and comes up in 6000, the frame that lift() returns.
        runUntilTicks(level, r.counter - 2);
        const std::uint64_t seen = lift();
        ASSERT_EQ(chrome.tasksDone, 1000);
        ASSERT_EQ(chrome.frameTicks, r.counter);
        // The rule waits one second before it calls levelComplete, so the star timers start 60
        // frames after the frame that saw the target.
        runTo(seen + 60);
        ASSERT_NE(chrome.completeBackground, nullptr);
        at = seen + 60;
        break;
    }
    case LevelKind::Market:
        // The supermarket counts from when its play starts; its checkout
        // calls levelComplete.
        level->scheduleUpdate();
        // Unlike recycling and cleaning, the count is reached first and levelComplete called by
        // hand, as no task target ends this level here.
        runUntilTicks(level, r.counter);
        level->levelComplete();
        at = frameCount();
        break;
    case LevelKind::Fruit:
        // Fruits cut, then the time is up.
        for (int i = 0; i < r.counter; ++i) lift();
        level->levelComplete();
        at = frameCount();
        break;
    }

    eng::Sprite* stars[] = {level->chromeState().star1, level->chromeState().star2,
                            level->chromeState().star3};
    std::vector<std::uint64_t> cues;
    for (int k = 1; k <= r.stars; ++k) {
        const std::uint64_t shows = at + 60u * static_cast<std::uint64_t>(k);
        // Growth in frames: 30 is 0.5 s, 6 is 0.1 s. The short one applies when the second star is
        // also the last.
        const std::uint64_t grow = (r.stars == 2 && k == 2) ? 6 : 30;
        SCOPED_TRACE(k);
        eng::Sprite* star = stars[k - 1];
        // Stopping one frame early and then on the frame itself pins the moment: a star that shows
        // a frame too soon or too late fails.
        runTo(shows - 1);
        EXPECT_FALSE(star->isVisible());
        runTo(shows);
        EXPECT_TRUE(star->isVisible());
        EXPECT_EQ(level->chromeState().starStep, k);
        // The timer is removed in the same frame that shows the last star earned: with two stars
        // it is still scheduled at k = 1 and gone at k = 2.
        EXPECT_EQ(level->isScheduled(&LevelChrome::starCount), k < r.stars);
        runTo(shows + grow - 1);
        EXPECT_FALSE(scaled(star, r.revealed));
        runTo(shows + grow);
        expectScale(star, r.revealed);
        // The cue is due 6 frames, 0.1 s, after the star shows. The whole list is compared at the
        // end, so an extra cue fails as well as a missing one.
        cues.push_back(shows + 6);
    }
    // Five seconds in, past the third star's place at 180 frames, so a star that was not earned
    // would have shown by now.
    runTo(at + 300);
    // The array counts from 0, so index r.stars is the first star not earned; with three stars the
    // loop does nothing.
    for (int k = r.stars; k < 3; ++k) EXPECT_FALSE(stars[k]->isVisible());
    EXPECT_EQ(level->chromeState().starStep, r.stars);
    EXPECT_EQ(framesOf(Kind::EffectPlay, "Star.m4a"), cues);
}

INSTANTIATE_TEST_SUITE_P(Row, StarRevealTest, ::testing::ValuesIn(kStarRows),
                         [](const ::testing::TestParamInfo<StarRow>& i) {
                             // Level and counter together, such as Market5821, since the level
                             // alone repeats from row to row.
                             return std::string(kindName(i.param.kind)) + std::to_string(i.param.counter);
                         });

// A supermarket count that passes 6000 frames between the second star and
// the third (5822 at levelComplete: 5941 at the second, 6001 at the third)
// ends the reveal at two stars, each grown in 0.5 s: no third star, no
// third cue, and no star cue every second after.
TEST_F(ChromeHarness, SupermarketRevealPassingTheLimitStopsAtTwoStars) {
    TapLevel* level = buildOwn<TapLevel>(LevelKind::Market);
    const ChromeState& chrome = level->chromeState();
    // The level counts no frames until its update is scheduled; without this the loop below would
    // never end.
    level->scheduleUpdate();
    while (chrome.frameTicks < 5822) runFrames(1);
    level->levelComplete();
    const std::uint64_t at = frameCount();
    // The second star shows at 120 frames and needs 30 to grow. Its count is then 5822 + 119 =
    // 5941, still within the limit, so it grows at the pace of a star with another to follow.
    runTo(at + 120 + 30);
    expectScale(chrome.star2, {kSx, kSy});
    runTo(at + 180);
    // The third call of the timer comes at 180 frames, finds 5822 + 179 = 6001, and removes the
    // timer instead of showing a star.
    EXPECT_FALSE(level->isScheduled(&LevelChrome::starCount));
    runTo(at + 600);
    EXPECT_TRUE(chrome.star1->isVisible());
    EXPECT_TRUE(chrome.star2->isVisible());
    EXPECT_FALSE(chrome.star3->isVisible());
    // The step moves on at that third call although no star shows, so here it is one more than the
    // stars seen, unlike in StarRevealTest.
    EXPECT_EQ(chrome.starStep, 3);
    // 60 + 6 and 120 + 6: each shown star's second plus the 0.1 s delay of its cue.
    EXPECT_EQ(framesOf(Kind::EffectPlay, "Star.m4a"), (std::vector<std::uint64_t>{at + 66, at + 126}));
}

// --- the four buttons ----------------------------------------------------------------------

enum class Button { Home, LevelSelect, Next, Restart };
struct ButtonRow {
    LevelKind kind;
    Button button;
    const char* goesTo; // null: the button is not there
    int after;          // frames from the press to the new screen
    int adAfter;        // frames from the press to the advertisement; -1: none
};
// A new screen comes one frame after it is asked for, so 1 means at the press itself. Recycling's
// Next waits 60 frames, shows the advertisement then, and switches at 61; fruit cutting's Restart
// waits 30 and switches at 31. Cleaning has no level-select row: its panel row puts that button at
// y 2.27e17, far outside the 768-high design.
const ButtonRow kButtonRows[] = {
    {LevelKind::Market, Button::Home, "HelloWorld", 1, -1},
    {LevelKind::Market, Button::LevelSelect, "LevelScreen", 1, -1},
    {LevelKind::Market, Button::Next, "RecycleArea", 1, 0},
    {LevelKind::Market, Button::Restart, "MarketScene", 1, -1},
    {LevelKind::Recycle, Button::Home, "HelloWorld", 1, -1},
    {LevelKind::Recycle, Button::LevelSelect, "LevelScreen", 1, -1},
    {LevelKind::Recycle, Button::Next, "FruitCutting", 61, 60},
    {LevelKind::Recycle, Button::Restart, "RecycleArea", 1, -1},
    {LevelKind::Fruit, Button::Home, "HelloWorld", 1, -1},
    {LevelKind::Fruit, Button::LevelSelect, "LevelScreen", 1, -1},
    {LevelKind::Fruit, Button::Next, "CleanningView", 1, 0},
    {LevelKind::Fruit, Button::Restart, "FruitCutting", 31, -1},
    {LevelKind::Cleaning, Button::Home, "HelloWorld", 1, -1},
    {LevelKind::Cleaning, Button::Next, nullptr, 0, -1},
    {LevelKind::Cleaning, Button::Restart, "CleanningView", 1, -1},
};

void PrintTo(const ButtonRow& r, std::ostream* os) {
    // Indexed by the enum's value, so the names must follow the order of Button.
    static const char* names[] = {"Home", "LevelSelect", "Next", "Restart"};
    *os << kindName(r.kind) << " " << names[static_cast<int>(r.button)];
}

class CompleteButtonTest : public ChromeHarness, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(CompleteButtonTest, LeadsWhereItsRowSays) {
    const ButtonRow& r = GetParam();
    LevelChrome* level = startLevel(r.kind);
    level->levelComplete();
    // Ten frames in, the first star is still 50 frames away, so the buttons are pressed while the
    // reveal is running.
    runFrames(10);
    // In the order of Button, whose value picks the item to press.
    VekButtonImage* items[] = {level->chromeState().homeItem, level->chromeState().levelSelectItem,
                               level->chromeState().nextItem, level->chromeState().restartItem};
    VekButtonImage* item = items[static_cast<int>(r.button)];
    const std::size_t scenesBefore = scenes.size();
    const std::size_t adsBefore = hostCalls("displayInterstitial");
    // Read after levelComplete, which calls this hook itself in fruit cutting; that call must not
    // be taken for the button's.
    const std::size_t hooksBefore = hooksOf(level)->count("stopLevelSounds");
    const std::uint64_t f = press(item);

    if (!r.goesTo) { // hidden and disabled: the tap finds nothing
        // No effect at all may play, so even the click sound button.m4a would fail this.
        EXPECT_EQ(eventsAt(Kind::EffectPlay, f), 0u);
        // Longer than the slowest row, 61 frames, so a delayed change of screen would be caught
        // too.
        runFrames(70);
        EXPECT_EQ(scenes.size(), scenesBefore);
        EXPECT_EQ(hostCalls("displayInterstitial"), adsBefore);
        return;
    }
    EXPECT_EQ(eventsAt(Kind::EffectsStopAll, f), 1u);
    EXPECT_EQ(eventsAt(Kind::EffectPlay, f, "button.m4a"), 1u);
    EXPECT_GT(item->numberOfRunningActions(), 0u); // jelly
    EXPECT_EQ(hooksOf(level)->count("stopLevelSounds") - hooksBefore, r.kind == LevelKind::Fruit ? 1u : 0u);
    // 0 means that the advertisement comes with the press; -1 and the delayed 60 both expect none
    // yet.
    EXPECT_EQ(hostCalls("displayInterstitial") - adsBefore, r.adAfter == 0 ? 1u : 0u);
    if (r.adAfter > 0) {
        // One frame before the advertisement is due.
        runTo(f + static_cast<std::uint64_t>(r.adAfter) - 1);
        EXPECT_EQ(hostCalls("displayInterstitial"), adsBefore);
        EXPECT_TRUE(level->chromeState().completeBackground->isVisible()); // the panel stays up meanwhile
    }

    runTo(f + r.after - 1);
    EXPECT_EQ(scenes.size(), scenesBefore);
    // By the frame before the switch, an advertisement that is due has been shown: for recycling's
    // Next, 61 - 1 = 60 is the very frame it comes in. This also proves that the advertisement
    // precedes the new screen.
    EXPECT_EQ(hostCalls("displayInterstitial") - adsBefore, r.adAfter >= 0 ? 1u : 0u);
    runTo(f + r.after);
    ASSERT_EQ(scenes.size(), scenesBefore + 1);
    EXPECT_EQ(scenes.back().screen, r.goesTo);
    if (r.button == Button::Restart) {
        // A fresh level of the class itself, from nothing.
        LevelChrome* fresh = screen<LevelChrome>();
        ASSERT_NE(fresh, nullptr);
        // The level under test was built by the harness and records its hooks; the one the button
        // builds is the game's own class and has no record.
        EXPECT_EQ(hooksOf(fresh), nullptr);
        // Zeroed state shows that nothing was carried over from the completed level, whose tasks
        // and panel would otherwise still be here.
        EXPECT_EQ(fresh->chromeState().starStep, 0);
        EXPECT_EQ(fresh->chromeState().tasksDone, 0);
        EXPECT_EQ(fresh->chromeState().completeLayer, nullptr);
    }
    // Fruit cutting stops all effects again as it restarts, and the fresh
    // level, built in the same frame, stops them once more as it starts.
    if (r.kind == LevelKind::Fruit && r.button == Button::Restart) {
        // The switch is due at f + 31, but the fresh level is built the frame before, so both
        // stops fall in f + 30.
        EXPECT_EQ(eventsAt(Kind::EffectsStopAll, f + 30), 2u);
    }
}

// Level and button together, such as RecycleNext, make each name unique, as no pair occurs twice
// in the table.
std::string buttonRowName(const ::testing::TestParamInfo<ButtonRow>& i) {
    static const char* names[] = {"Home", "LevelSelect", "Next", "Restart"};
    return std::string(kindName(i.param.kind)) + names[static_cast<int>(i.param.button)];
}
INSTANTIATE_TEST_SUITE_P(Row, CompleteButtonTest, ::testing::ValuesIn(kButtonRows), buttonRowName);

} // namespace
} // namespace chores::test

// The swipe, in the order a child plays it: a finger goes down and a new
// yellow trail starts under it; as it moves the trail follows, the swipe
// sound starts looping, and every fruit and the bomb under the finger are
// hit; the finger lifts (or the touch is cancelled) and the sound stops.
//
// Per fruit and flight: thrown whole and cuttable -> cut (cut image, juice,
// splash, counted once) -> whole again at its next throw. A pass over a cut
// fruit only shows its cut image again. Per bomb flight: live -> exploded
// (hidden, the blast plays, the level ends); a pass over an exploded bomb
// only hides it again.
#include "engine/actions/Animate.h"
#include "engine/actions/FadeOut.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/ArtNames.h"
#include "game/app/DesignFrame.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/fruit/FruitTables.h"

#include <string>
#include <vector>

namespace chores {

using namespace fruit;

namespace {

std::vector<std::string> blastFrames() {
    std::vector<std::string> frames;
    frames.reserve(kBlastFrames);
    for (int i = 1; i <= kBlastFrames; ++i) frames.push_back(numberedImage("bomb_anim_", i));
    return frames;
}

} // namespace

// --- touches -------------------------------------------------------------------

// Claimed even while the panel is open, so the same touch's moves and end
// come here and are ignored too.
bool FruitCutting::touchBegan(eng::Touch* touch) {
    if (touchLocked != 0) return true;
    resetMotionStreak();
    addMotionStreakPoint(convertTouchToNodeSpace(touch));
    return true;
}

void FruitCutting::touchMoved(eng::Touch* touch) {
    if (touchLocked != 0) return;
    const eng::Vec2 p = convertTouchToNodeSpace(touch);
    addMotionStreakPoint(p);
    if (swooshPlaying == 0) {
        swooshPlaying = 1;
        swooshId = static_cast<unsigned>(eng::Engine::get().audio().playEffect("Swoosh.m4a", true));
    }
    // Fruit first, in table order, then the bomb: a swipe over a fruit and
    // the bomb on its path cuts the fruit before the blast.
    for (const FruitRow& f : kFruits) {
        eng::Sprite* s = this->*f.field;
        if (!s->boundingBox().containsPoint(p)) continue;
        s->setImage(f.cut);
        (this->*f.cutMethod)();
    }
    if (bomb->boundingBox().containsPoint(p)) {
        bomb->setVisible(false);
        bombAnim();
    }
}

// The end of a swipe stops its sound even while the panel is open: a swipe
// that was under way when another finger pressed pause would otherwise loop
// its sound behind the panel until some later swipe ended.
void FruitCutting::touchEnded(eng::Touch*) {
    if (touchLocked != 0 && swooshPlaying == 0) return;
    stopSwoosh();
}

// Without this a cancelled swipe kept its sound looping, and swooshPlaying
// at 1, until some later touch ended.
void FruitCutting::touchCancelled(eng::Touch*) {
    if (touchLocked != 0 && swooshPlaying == 0) return;
    stopSwoosh();
}

void FruitCutting::stopSwoosh() {
    eng::Engine::get().audio().stopEffect(static_cast<int>(swooshId));
    swooshPlaying = 0;
}

// levelComplete and the panel's buttons.
void FruitCutting::stopLevelSounds() {
    stopSwoosh();
}

// --- the trail -------------------------------------------------------------------

void FruitCutting::resetMotionStreak() {
    removeChildByTag(kTrailTag, true);
    eng::MotionStreak* trail =
        eng::MotionStreak::create(kTrailFade, kTrailMinSegment, kTrailWidth, kTrailYellow, kTrailImage);
    addChild(trail, kTrailZ, kTrailTag);
}

// The count runs on across trails: only passing 100 resets it. A finger
// that went down behind the open panel as the level's first touch has no
// trail to move yet; its points still count.
void FruitCutting::addMotionStreakPoint(eng::Vec2 point) {
    eng::Node* trail = getChildByTag(kTrailTag);
    if (trail) trail->setPosition(point);
    if (++streakPoints <= kPointsPerColour) return;
    eng::PlatformRandom& r = eng::Engine::get().platformRandom();
    const auto channel = [&r] { return static_cast<std::uint8_t>(r.next() % 256); };
    const std::uint8_t red = channel();
    const std::uint8_t green = channel();
    const std::uint8_t blue = channel();
    if (trail) trail->setColor({red, green, blue});
    streakPoints = 0;
}

// --- cuts ---------------------------------------------------------------------------

void FruitCutting::cutFruit(int k) {
    if (k < 1 || k > kFruitCount || cuttable[static_cast<std::size_t>(k)] != 1) return;
    const FruitRow& f = kFruits[static_cast<std::size_t>(k - 1)];
    eng::Sprite* s = this->*f.field;
    eng::Engine::get().audio().playEffect("Fruit Cutting.m4a");
    cuttable[static_cast<std::size_t>(k)] = 0;
    ++fruitsCut;

    eng::ParticleSystem* juice = eng::ParticleSystem::create(f.juice);
    juice->setPosition(s->position());
    juice->setScale(designScale());
    addChild(juice, kCutZ);

    eng::Sprite* splash = eng::Sprite::create(f.splash);
    splash->setPosition(s->position());
    splash->setScale(kSplashScale * designScale());
    addChild(splash, kCutZ);
    splash->runAction(eng::FadeOut::create(kSplashFade));
}

void FruitCutting::orange_crush() {
    cutFruit(1);
}
void FruitCutting::orange_method1() {
    cutFruit(2);
}
void FruitCutting::orange_method2() {
    cutFruit(3);
}
void FruitCutting::orange_method3() {
    cutFruit(4);
}
void FruitCutting::orange_method4() {
    cutFruit(5);
}
void FruitCutting::orange_method5() {
    cutFruit(6);
}

// --- the bomb ------------------------------------------------------------------------

void FruitCutting::bombAnim() {
    if (bombLive != 1) return;
    eng::Engine::get().audio().playEffect("Bomb Blast.m4a");
    bombLive = 0;
    bombBlast->setPosition(bomb->position());
    bombBlast->runAction(eng::Animate::create(blastFrames(), kBlastFrameSeconds));
    gameover();
}

// The blast goes on under the level-complete panel.
void FruitCutting::gameover() {
    unscheduleAllSelectors();
    scheduleOnce(&LevelChrome::levelComplete, kCompleteLater);
}

} // namespace chores

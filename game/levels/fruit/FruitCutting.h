#pragma once
// The fruit-cutting level: every second a fruit is thrown up from below the
// screen in a high arc, every five seconds a bomb follows the latest fruit's
// path; the child swipes to cut fruit and must miss the bomb. The level
// lasts 100 seconds on a countdown, or ends at once when a bomb is swiped;
// the stars count the fruit cut.
//
// One class, split by concern:
//   FruitSetup.cpp   the build and start steps: the stage, the labels, the schedules
//   FruitThrows.cpp  the fruit and bomb throws and the countdown
//   FruitSwipe.cpp   the swipe: touches, the trail, the cuts, the bomb
//   FruitTables.h    the six fruits, one row each
//
// Space: the level layer sits at the origin, so its space is the world's;
// positions are design points placed through the design frame. U is the
// uniform design scale.
//
// One flight, seconds from the throw (each fruit every 6 s, the bomb every 5 s):
//   0     at (throwX, -100), just below the bottom edge, whole and cuttable
//   0..2  one full turn
//   0..1.5  the jump to (throwX, -150), 800 x H/768 high at its top
//   1.5..1.7  squashed to 0.8 of its height and back, out of sight
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

#include <array>

namespace eng {
class Label;
class Sprite;
} // namespace eng

namespace chores {

// The level's own nodes and play state. FruitCutting inherits it privately:
// the level's code uses the bare names, everyone else reads through
// state(), and a test reaches a state only by playing to it.
struct FruitState {
    // --- the stage ------------------------------------------------------------------
    eng::Sprite* backGround = nullptr;
    eng::Sprite* fruit1 = nullptr;
    eng::Sprite* fruit2 = nullptr;
    eng::Sprite* fruit3 = nullptr;
    eng::Sprite* fruit4 = nullptr;
    eng::Sprite* fruit5 = nullptr;
    eng::Sprite* fruit6 = nullptr;
    eng::Sprite* bomb = nullptr;
    eng::Sprite* bombBlast = nullptr;     // plays the explosion where the bomb was
    eng::Label* timeLabel = nullptr;      // "Time:"
    eng::Label* timeValueLabel = nullptr; // seconds left

    // --- throws -----------------------------------------------------------------------
    int throwCount = 0;            // the fruit thrown last, 0..6
    int throwX = 0;                // design x of the latest throw, 200..967
    std::array<int, 7> cuttable{}; // 1-based: 1 while fruit k may be cut, 0 once cut
    int bombLive = 0;              // 1 while the bomb may explode
    int timeLeft = 0;              // seconds

    // --- the swipe ----------------------------------------------------------------------
    int streakPoints = 0;  // trail points since the trail last changed colour
    unsigned swooshId = 0; // effect id of the looping swipe sound
    int swooshPlaying = 0; // 1 while it plays
    int fruitsCut = 0;     // this run; the star rule reads it
};

class FruitCutting : public LevelChrome, private FruitState {
  public:
    static eng::Scene* scene() { return makeScene<FruitCutting>(); }
    FruitCutting() : LevelChrome(LevelKind::Fruit) {}

    static constexpr int kFruitCount = 6;
    static constexpr int kTrailTag = 1; // the swipe trail, a child of the level layer

    // --- throws and countdown (FruitThrows.cpp) -----------------------------
    void StartJump();  // the next fruit, every 1 s
    void BombJump();   // the bomb on the latest fruit's path, every 5 s
    void updatetime(); // one second off the countdown, every 1 s

    // --- the swipe (FruitSwipe.cpp) ---------------------------------------------
    // Claims every touch: its moves and its end come here. Ignored while the
    // settings panel is open (touchLocked).
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    // Stops the swipe sound as an end does; otherwise it loops until some
    // later touch ends.
    void touchCancelled(eng::Touch* touch) override;
    void resetMotionStreak();
    // Moves the trail to `point` (the level layer's space); after every
    // further 101 points it takes a random colour.
    void addMotionStreakPoint(eng::Vec2 point);
    // Fruit 1 .. 6; each cuts once a flight.
    void orange_crush();
    void orange_method1();
    void orange_method2();
    void orange_method3();
    void orange_method4();
    void orange_method5();
    void bombAnim(); // once a flight
    void gameover();
    void stopLevelSounds() override;

    const FruitState& state() const { return *this; }
    int starCounter() const override { return fruitsCut; }
    // The chrome's counters and flags, then the throws' and the swipe's.
    void describeState(StateWriter& w) const override;

    // The fruit sprite k (1-based); null for other k.
    eng::Sprite* fruit(int k) const;

  protected:
    void buildLevel() override;
    void startLevel() override;

  private:
    // One flight from (throwX, -100): the turn beside the jump and squash.
    void throwUp(eng::Sprite* s) const;
    // The cut of fruit k (1-based), once a flight.
    void cutFruit(int k);
    void stopSwoosh();
};

} // namespace chores

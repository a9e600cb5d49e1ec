#pragma once
// The recycling level: nine pieces of litter lie on the floor in one of
// three layouts; the child drags each into the bin that eats its kind. A
// right bin swallows and burps; a wrong bin swallows and spits it back; a
// piece let go elsewhere slides home. Nine right drops complete the level
// (the chrome's rule, target 9). The bins blink, one every 3 s in turn.
//
// One class, split by concern:
//   RecycleSetup.cpp   the build and start steps, the deal, the blinking
//   RecycleTouch.cpp   the touch handlers, the swallow, the spit back and
//                      the bins' mouths
//   RecycleTables.h    bins, litter, layouts and timings, one row per line
//
// Space: the chrome lifts the level layer 24 points and every touch is
// lowered by as much, so positions, boxes and touch points are all in the
// layer's own space. U is the uniform design scale.
//
// Items are numbered 1..9, bottles 1-3, fruits 4-6, papers 7-9; an item's
// tag is its number + 999. Arrays by item number are 1-based.
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

#include <array>

namespace eng {
class Sprite;
}

namespace chores {

// The level's own nodes and play state. RecycleArea inherits it privately:
// the level's code uses the bare names, everyone else reads through
// state(), and a test reaches a state only by playing to it.
struct RecycleState {
    // --- nodes -----------------------------------------------------------------------------
    eng::Sprite* backGround = nullptr;
    eng::Sprite* dustBin1 = nullptr; // left: bottles
    eng::Sprite* dustBin2 = nullptr; // middle: papers
    eng::Sprite* dustBin3 = nullptr; // right: food
    // Invisible "Icon.png" sprites; their boxes are the bins' drop areas.
    eng::Sprite* dropZone1 = nullptr;
    eng::Sprite* dropZone2 = nullptr;
    eng::Sprite* dropZone3 = nullptr;
    std::array<eng::Sprite*, 3> bottle{}; // items 1..3
    std::array<eng::Sprite*, 3> fruit{};  // items 4..6
    std::array<eng::Sprite*, 3> paper{};  // items 7..9

    // --- the drag and the blinking -------------------------------------------------------
    std::array<eng::Vec2, 10> homePoint{}; // 1-based, by item number
    int touchActive = 0;                   // 1 from a touch's begin to its end
    int nextItemTag = 1000;                // tag of the next item made
    int MOVE_TAG = 0;                      // only logged
    int ITEM_MOVE = 0;                     // item being dragged, 0 for none
    int ITEM_ID = 0;                       // item picked most recently
    int blinkTurn = 0;                     // 1, 2 after the first, second bin blinked; 0 after the third
};

class RecycleArea : public LevelChrome, private RecycleState {
  public:
    static eng::Scene* scene() { return makeScene<RecycleArea>(); }
    RecycleArea() : LevelChrome(LevelKind::Recycle) {}

    // --- the deal and the blinking (RecycleSetup.cpp) ----------------------------
    // One draw of the engine's random source picks layout 1..3; every item
    // goes to its spot there, which becomes its homePoint.
    void random_item_set();
    // One bin blinks, every 3 s: first, second, third, first, ...
    void eye_anim();

    // --- touches and the bins (RecycleTouch.cpp) -----------------------------------
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // A cancel is a lift over no bin: the dragged item slides home, its
    // bin's mouth closes and no finger counts as down any more.
    void touchesCancelled(const eng::TouchSet& touches) override;
    // The same when the chrome turns touches off under a finger.
    void touchesLost() override;
    // 0.4 s after a wrong drop of item n: it springs back to its home point.
    void through_Item1();
    void through_Item2();
    void through_Item3();
    void through_Item4();
    void through_Item5();
    void through_Item6();
    void through_Item7();
    void through_Item8();
    void through_Item9();
    // 1 s after a drop into the first, second or third bin: its resting
    // face again, unless a finger is down.
    void dust1_closeMouth();
    void dust2_closeMouth();
    void dust3_closeMouth();

    // --- readers -----------------------------------------------------------------------
    const RecycleState& state() const { return *this; }
    int fetchTouchActive() const { return touchActive; }
    int fetchItemMove() const { return ITEM_MOVE; }
    int fetchItemId() const { return ITEM_ID; }
    int fetchBlinkTurn() const { return blinkTurn; }
    // The chrome's counters and flags, then the drag's and the blinking's.
    void describeState(StateWriter& w) const override;
    // Item n (1..9), null for other numbers.
    eng::Sprite* item(int n) const;
    // Where item n (1..9) lies on the floor.
    eng::Vec2 fetchHomePoint(int n) const;

  protected:
    void buildLevel() override;
    void startLevel() override;

  private:
    // The three shares of a lift; `p` is the touch point in layer space.
    // `overBins` false: a cancel, which drops nothing into a bin.
    void letGo(eng::Vec2 p, bool overBins);
    void cancelAt(eng::Vec2 p);
    // Item n into bin b (0..2): the swallow, the hop, the open mouth, and
    // the burp and count or the spit back.
    void swallow(int n, int b);
    void spitBack(int n);
    void closeMouth(int b);
    // Bin b (0..2) shows face f (its images 1, 2, 3 at 0, 1, 2).
    void showFace(int b, int f);
};

} // namespace chores

#pragma once
// The cleaning level: a dirty room. The child vacuums the dust off the
// floor, paints over the crack in the wall, sponges the stain off the wall,
// mops up the puddle and puts five pieces of litter into the bin, in any
// order. Each of the five tasks bursts stars and counts once in tasksDone;
// at 5 the chrome's completion rule takes over.
//
// One class, split by concern:
//   CleanningSetup.cpp   the room, the tools, the hints, the buttons, the star burst
//   CleanningTools.cpp   choosing a tool, rubbing the dirt away, sending the tool off
//   CleanningLitter.cpp  picking litter up and letting it go over the bin
//   CleanningTouch.cpp   the layer's touch handlers (the order of shares)
//   CleanningTables.h    the tools and the litter, one row per line
//
// Space: the level layer sits at its place, so a touch's world point is a
// point of this layer. Design points are mapped by the design frame; a
// point marked "points" is used as it stands. U is the uniform design scale.
//
// Arrays marked 1-based leave element 0 empty. The done flags and
// litterInBin use the game's own "set" values (100, 1, 10000).
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

#include <array>

namespace eng {
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace eng

namespace chores {

class VekBeganMenu;

namespace cleaning {
struct Tool;
}

// The level's own nodes and play state. CleanningView inherits it
// privately: the level's code uses the bare names, everyone else reads
// through state(), and a test reaches a state only by playing to it.
struct CleaningState {
    // --- the room -----------------------------------------------------------------
    eng::Sprite* backGround = nullptr;
    eng::Sprite* vacuumCleaner = nullptr; // the tools: scale 0 until chosen
    eng::Sprite* paintRoller = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* waterCleaner = nullptr;
    eng::Sprite* floorDust = nullptr; // the dirt: opacity 255 down to done
    eng::Sprite* wallCrack = nullptr;
    eng::Sprite* wallStain = nullptr;
    eng::Sprite* floorWater = nullptr;
    std::array<eng::Sprite*, 6> litter{}; // 1-based: watermelon, paper, leaf, banana, apple
    std::array<eng::Vec2, 6> homePoint{}; // 1-based: where each piece lies, points
    std::array<int, 6> litterGone{};      // 1-based: 1 once the piece was let go over the bin
    eng::Sprite* dustBin = nullptr;
    eng::Sprite* dropZone = nullptr; // "Icon.png" over the bin's mouth; its box takes the litter
    eng::Sprite* rollerHint = nullptr;
    eng::Sprite* spongeHint = nullptr;
    eng::Sprite* waterHint = nullptr;
    eng::Sprite* vacuumHint = nullptr;
    eng::Sprite* litterHint = nullptr;
    VekBeganMenu* vacuumButton = nullptr;
    VekBeganMenu* rollerButton = nullptr;
    VekBeganMenu* spongeButton = nullptr;
    VekBeganMenu* waterButton = nullptr;
    eng::ParticleSystem* dustParticle = nullptr; // under the vacuum cleaner while it is dragged
    eng::ParticleSystem* starBurst = nullptr;    // the latest task's stars

    // --- play state -----------------------------------------------------------------
    int vacuumDone = 0;    // 100 once the dust is gone
    int rollerDone = 0;    // 100 once the crack is painted over
    int spongeDone = 0;    // 1 once the stain is gone
    int waterDone = 0;     // 1 once the puddle is gone
    int activeTool = 0;    // 0 none, 1 vacuum cleaner, 2 roller, 3 sponge, 4 water cleaner
    int pickedLitter = 0;  // 0 none, else the piece in hand
    int litterInBin = 0;   // pieces let go over the bin; 10000 once the fifth is in
    int vacuumSoundOn = 0; // 1 while the tool's working sound loops
    int rollerSoundOn = 0;
    int spongeSoundOn = 0;
    int waterSoundOn = 0;
    int vacuumSoundId = 0;
    int rollerSoundId = 0;
    int spongeSoundId = 0;
    int waterSoundId = 0;
};

class CleanningView : public LevelChrome, private CleaningState {
  public:
    static eng::Scene* scene() { return makeScene<CleanningView>(); }
    CleanningView() : LevelChrome(LevelKind::Cleaning) {}

    // --- the tool buttons (CleanningTools.cpp), at touch began ----------------
    void vacume_cleaner_method(eng::MenuItem* sender);
    void vacume_cleaner_roller(eng::MenuItem* sender);
    void spanch_method(eng::MenuItem* sender);
    void water_cleaner_method(eng::MenuItem* sender);

    // --- touches (CleanningTouch.cpp) -------------------------------------------
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // A touch the engine can no longer follow ends like a lifted finger that
    // lets nothing go: the tool flies off with its sound stopped and a piece
    // in hand slides home.
    void touchesCancelled(const eng::TouchSet& touches) override;
    // The panel opened or the level ended under a finger: as a cancel.
    void touchesLost() override;

    // --- chrome hooks ---------------------------------------------------------------
    // The five hint hands go far off screen while the panel is open.
    void hideLevelHints() override;
    // The four tool menus.
    void setLevelMenusTouch(bool on) override;

    const CleaningState& state() const { return *this; }
    // The chrome's counters and flags, then the tasks', the tools' and the litter's.
    void describeState(StateWriter& w) const override;

  protected:
    void buildLevel() override;

  private:
    // --- set-up (CleanningSetup.cpp) --------------------------------------------------
    void buildRoom();
    void buildToolButtons();
    // Stars in the middle of the screen; one more task done.
    void runStarBurst();

    // --- tools (CleanningTools.cpp) --------------------------------------------------
    void chooseTool(const cleaning::Tool& tool);
    // False when the movement is spent on finished dirt and the litter must
    // not follow it.
    bool toolMoved(eng::Vec2 p);
    void toolSoundTest(const cleaning::Tool& tool);
    void sendToolOff();

    // --- litter (CleanningLitter.cpp) -------------------------------------------------
    void pickLitter(eng::Vec2 p);
    void dragLitter(eng::Vec2 p);
    // `letGo` false: the piece goes home wherever the finger is.
    void releaseLitter(eng::Vec2 p, bool letGo);
    void sendLitterHome(int k);
    void countBinTask();
};

} // namespace chores

#pragma once
// What the four levels share around their play: the set-up every level
// goes through, the pause and settings panel with its sound switch, and
// level completion with the celebration, the star rating and the
// level-complete panel. Each level class derives from this and so carries
// the fields and methods under their own names; what differs between the
// levels is one row of a table (ChromeTables.cpp), and the level's own part
// is a few virtual steps and hooks.
//
// Building a level. The chrome's init() is the one entry and a level never
// overrides it; it runs these steps in this order:
//   1. the base layer's init (the only way init fails);
//   2. settingsLayer: a plain layer at z-order 5000 in the level layer,
//      moved down by the row's drop (the supermarket keeps it as its HUD
//      layer; the fruit-cutting level's comes with its panel, step 5);
//   3. the back key on; the level layer's touch input as the row says;
//   4. buildLevel(): the level's own fields and nodes, under the panel;
//   5. the pause button, the hidden panel and the sound state at creation;
//   6. startLevel(): what needs the panel built first: nodes above it, the
//      deal, timers, the opening;
//   7. a level with a completion target: the per-frame update on;
//   8. the level layer moved up by the row's lift.
//
// Each frame, while the per-frame update runs (a level without a target
// turns it on itself, when its play starts):
//   1. tasksDone as it stands is remembered; frameTicks +1;
//   2. levelUpdate(dt), the level's own per-frame work;
//   3. a level with a target that the remembered tasksDone reaches: tasksDone
//      becomes 1000, the update goes off, levelComplete follows 1 s later.
// frameTicks is counted here and nowhere else, so the star rule (three stars
// within 6000 frames) always reads the frames the level really ran.
//
// A level, then, is a kind, a row in each table of ChromeTables.cpp, an
// entry in the level table (game/app/ScreenRegistry.cpp) and a class:
//   class RecycleArea : public LevelChrome {
//     public:
//       static eng::Scene* scene() { return makeScene<RecycleArea>(); }
//       RecycleArea() : LevelChrome(LevelKind::Recycle) {}
//     protected:
//       void buildLevel() override; // background, bins, litter
//       void startLevel() override; // the deal, the blinking
//   };
//
// Panel, animated levels (supermarket, recycling, cleaning), seconds:
//   open    pause jelly + click; shade and background grow 0.3, buttons 0.6;
//           panel menus take touches, the level and its own menus do not
//   close   click; shade shrinks 0.6 (recycling 0.5), background 0.5,
//           buttons 0.3; the level takes touches again (supermarket: now,
//           touchON 0.4 later; cleaning: tool menus now, layer 0.3 later)
// Fruit cutting: open and close are instant and pause / resume the engine.
//
// Completion, seconds after levelComplete: 0 firecracker and particles,
// 1 / 2 / 3 star1 / star2 / star3 (when earned), each with the star cue
// 0.1 later.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"
#include "game/chrome/LevelKind.h"

#include <array>

namespace eng {
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace eng

namespace chores {

class VekButton;
class VekButtonImage;

namespace chrome {
struct LevelRow;
enum class Step : unsigned char;
} // namespace chrome

// The chrome's state: the panel's and the level-complete panel's nodes, and
// the counters and flags of completion. A level derives from it through
// LevelChrome and writes these fields under their own names; everyone else
// reads them through chromeState().
struct ChromeState {
    // --- pause and settings panel ------------------------------------------
    eng::Layer* settingsLayer = nullptr; // the supermarket's hudLayer
    VekButtonImage* pauseItem = nullptr;
    VekButton* pauseMenu = nullptr;
    eng::Node* panelShade = nullptr;     // a sprite; a button image in the fruit-cutting level
    VekButton* panelShadeMenu = nullptr; // fruit-cutting level only
    eng::Sprite* panelBackground = nullptr;
    VekButtonImage* panelCloseItem = nullptr;
    VekButton* panelCloseMenu = nullptr;
    VekButtonImage* panelHomeItem = nullptr;
    VekButton* panelHomeMenu = nullptr;
    VekButtonImage* panelSoundItem = nullptr;
    VekButton* panelSoundMenu = nullptr;
    VekButtonImage* panelNextItem = nullptr;
    VekButton* panelNextMenu = nullptr;
    VekButtonImage* panelShareItem = nullptr;
    VekButton* panelShareMenu = nullptr;
    VekButtonImage* panelLevelSelectItem = nullptr;
    VekButton* panelLevelSelectMenu = nullptr;
    int panelOpen = 0;   // cleaning level: 1 while the panel is open
    int touchLocked = 0; // fruit-cutting level: 1000 while the panel is open

    // --- level completion -------------------------------------------------
    int tasksDone = 0;  // recycling and cleaning; 1000 once complete
    int frameTicks = 0; // frames of the level's per-frame update
    int starStep = 0;   // calls of starCount so far
    eng::Layer* completeLayer = nullptr;
    eng::Sprite* completeBackground = nullptr;
    eng::Sprite* completeTitle = nullptr;
    eng::Sprite* completeBlank = nullptr;
    eng::Sprite* star1 = nullptr;
    eng::Sprite* star2 = nullptr;
    eng::Sprite* star3 = nullptr;
    VekButtonImage* homeItem = nullptr;
    VekButtonImage* levelSelectItem = nullptr;
    VekButtonImage* nextItem = nullptr;
    VekButtonImage* restartItem = nullptr;
    VekButton* homeMenu = nullptr;
    VekButton* levelSelectMenu = nullptr;
    VekButton* nextMenu = nullptr;
    VekButton* restartMenu = nullptr;
    eng::ParticleSystem* bannerStars = nullptr;
    eng::ParticleSystem* blueStars = nullptr;
    eng::ParticleSystem* blueStarParticles = nullptr;
    eng::ParticleSystem* pinkStarParticles = nullptr;
    eng::ParticleSystem* runningStars = nullptr;
};

class LevelChrome : public eng::Layer, public StateSource, protected ChromeState {
  public:
    // What the chrome holds, to read: a test or the runner looks, the level writes.
    const ChromeState& chromeState() const { return *this; }

    LevelKind levelKind() const { return kind_; }

    // The chrome's counters and flags (tasksDone, frameTicks, starStep,
    // panelOpen, touchLocked); a level writes its own after these.
    void describeState(StateWriter& w) const override;

    // The one entry of every level (the steps above); true unless the
    // base layer's init fails.
    bool init() final;
    // The per-frame update (the frame's steps above).
    void update(float dt) final;

    // --- pause and settings panel ------------------------------------------
    void menu_setting(eng::MenuItem* sender);
    void menu_setting_close(eng::MenuItem* sender);
    void showbutton();
    void hidebutton();
    void menu_setting_sound(eng::MenuItem* sender);
    void menu_setting_home(eng::MenuItem* sender);
    void menu_setting_menu(eng::MenuItem* sender);
    void menu_setting_next(eng::MenuItem* sender);
    void menu_setting_share(eng::MenuItem* sender);
    void menu_setting_black_bg(eng::MenuItem* sender); // fruit cutting: does nothing
    void menu_setting_close_touchoff();                // cleaning, 0.3 s after close
    void gonext();                                     // recycling, 1 s after next
    void resumePlaying();                              // fruit cutting
    // Every level: stop all effects, back to level select (fruit cutting
    // resumes the engine first when its panel is open).
    void backKeyPressed() override;

    // --- level completion -------------------------------------------------
    void levelComplete();
    void levelComplete_Partical();
    void starCount();
    void menu_LC_home(eng::MenuItem* sender);
    void menu_LC_Menu(eng::MenuItem* sender);
    void menu_LC_Next(eng::MenuItem* sender);
    void menu_LC_restart(eng::MenuItem* sender);
    void LC_Next();      // recycling: the delayed move to the next level
    void menu_restart(); // fruit cutting: the delayed restart

    // --- hooks for level-owned nodes -----------------------------------------
    // The level's own touch-on / touch-off steps (the supermarket's
    // touchON/touchOFF); the default switches the layer's touches.
    virtual void touchON() { setTouchEnabled(true); }
    virtual void touchOFF() { setTouchEnabled(false); }
    // Moves the level's hint sprites out of sight while the panel is open.
    virtual void hideLevelHints() {}
    // Touch of the level's own menus that the panel switches (the book
    // button of the supermarket, the cleaning level's four tool menus).
    virtual void setLevelMenusTouch(bool on) { (void)on; }
    // The counter the star rule reads: frameTicks, or the fruits cut.
    virtual int starCounter() const { return frameTicks; }
    // Fruit cutting: stop the swipe sound (by its effect id).
    virtual void stopLevelSounds() {}
    // The chrome has just turned the level layer's touch input off (the
    // panel opens, the level is complete): fingers still down will never
    // lift here, so a level that follows a finger lets go of it now.
    virtual void touchesLost() {}

  protected:
    explicit LevelChrome(LevelKind kind) : kind_(kind) {}

    // --- the level's own steps -------------------------------------------------
    // Steps 4 and 6 of building the level, and its share of each frame.
    virtual void buildLevel() {}
    virtual void startLevel() {}
    virtual void levelUpdate(float dt) { (void)dt; }

  private:
    const chrome::LevelRow& row() const;
    // A plain layer for the panel, added to this layer at z-order 5000 and
    // kept in settingsLayer.
    void createSettingsLayer();
    // The pause button and the hidden panel with this level's row.
    void buildSettingsPanel();
    // The sound state at creation: music on resumes and sets effects to 5,
    // off pauses and sets 0, and picks the sound button's image.
    void applySoundState();
    // The level layer's touch input off, and touchesLost when it was on.
    void levelTouchOff();
    // Runs one panel button's steps; `go` is where its Go step leads.
    void runSteps(const std::array<chrome::Step, 8>& steps, VekButtonImage* pressed, SceneFactory go);
    void buildInstantPanel(eng::Node* shadeHolder);
    void buildAnimatedPanel(eng::Node* shadeHolder);
    void openInstant();
    void closeInstant();
    void animatePanel(bool open);
    void setPanelMenusTouch(bool on);
    void revealStar(eng::Sprite* star, float seconds);
    void starCountTimed();
    void starCountFruit();
    void finishButton(VekButtonImage* pressed);

    LevelKind kind_;
};

} // namespace chores

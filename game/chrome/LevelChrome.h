#pragma once
// What the four levels share around their play: the pause and settings
// panel with its sound switch, and level completion with the celebration,
// the star rating and the level-complete panel. Each level class derives
// from this and so carries the fields and methods under their own names;
// what differs between the levels is one row of a table (ChromeTables.cpp),
// and the few level-owned nodes the panels touch are reached through the
// hooks at the bottom.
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

enum class LevelKind { Market, Recycle, Fruit, Cleaning };

class LevelChrome : public eng::Layer {
  public:
    LevelKind levelKind() const { return kind_; }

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

    // The per-frame completion rule of the recycling (target 9) and
    // cleaning (target 5) levels; those levels call it from update(). It
    // counts frameTicks in every level; only a level with a target ends here.
    void completionRule();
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

  protected:
    explicit LevelChrome(LevelKind kind) : kind_(kind) {}

    // A plain layer for the panel, added to this layer at z-order 5000 and
    // kept in settingsLayer (recycling and cleaning make it early in their
    // initialisers; the fruit-cutting level's comes with its panel).
    eng::Layer* createSettingsLayer();
    // Builds the pause button and the hidden panel with this level's row.
    // `pauseParent` and `panelParent` are the level's own choice of holder
    // (the supermarket passes its HUD layer for both, which then serves as
    // its settingsLayer; the others pass null and get their settingsLayer /
    // the level layer as the row says).
    void buildSettingsPanel(eng::Node* pauseParent = nullptr, eng::Node* panelParent = nullptr);
    // The sound state at creation: music on resumes and sets effects to 5,
    // off pauses and sets 0, and picks the sound button's image.
    void applySoundState();

  private:
    const chrome::LevelRow& row() const;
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

    // Where the parts of the panel hang: the caller's choice for the
    // supermarket, else settingsLayer. Null until buildSettingsPanel.
    eng::Node* panelHolder_ = nullptr;
    LevelKind kind_;
};

} // namespace chores

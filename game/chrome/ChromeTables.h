#pragma once
// What differs between the four levels in the shared panels, one row per
// level (ChromeTables.cpp), read by LevelChrome. Positions are design
// points, times seconds.
#include "engine/core/Geometry.h"
#include "game/chrome/LevelKind.h"

#include <array>

namespace chores::chrome {

// A scale named by the design frame's three scales.
enum class Scale : unsigned char {
    Uniform,        // U on both axes
    XY,             // horizontal on X, vertical on Y
    HorizontalBoth, // horizontal on both axes
    DoubleXY,       // 2 x horizontal, 2 x vertical
    DoubleUniform,  // 2 x U on both axes
};
// (scale X, scale Y) of a named scale.
eng::Vec2 scaleOf(Scale s);

// Where a part of the pause panel hangs.
enum class Holder : unsigned char {
    Level, // the level layer
    Panel, // settingsLayer (the supermarket's HUD layer)
};

// The level layer's touch input when the level is built.
enum class LevelTouch : unsigned char {
    Off,       // the supermarket: its own touchON opens input when play starts
    AllAtOnce, // multi-touch
    OneByOne,  // fruit cutting: targeted single touches after every menu, swallowed
};

// The chrome's entry, per level (LevelChrome.h lists the steps).
struct LevelSetup {
    bool settingsLayerFirst; // false: settingsLayer comes with the panel, after the pause button
    float settingsDrop;      // points, unscaled, the settings layer sits below its place
    LevelTouch touch;
    float lift; // points, unscaled, the level layer sits above its place
};

// One step of a pause-panel button, run in row order up to End.
enum class Step : unsigned char {
    End,
    TouchOn,          // the level's touchON
    ResumePlaying,    // fruit cutting: the engine runs again
    UnscheduleAll,    // every timer of the level layer
    StopLevelActions, // actions of the level layer itself
    StopEffects,      // all sound effects
    Click,            // "button.m4a"
    Jelly,            // the jelly wobble (0.5 s, no delay) on the pressed image
    Advert,           // the host's full-screen advertisement
    Go,               // replace the scene with the button's destination
    GoLater,          // gonext 1 s from now
};
using Steps = std::array<Step, 8>;

// What opening does to the pause button's menu.
enum class PauseOnOpen : unsigned char {
    Hide,
    HideAndDisable,
    Disable, // cleaning: hidden, disabled, shown again, still disabled
};

// How closing gives touch back to the level.
enum class CloseTouch : unsigned char {
    LayerNowTouchOnLater,       // supermarket: layer now, touchON 0.4 s later
    LayerAndPauseNow,           // recycling
    LevelMenusNowLayerAndPause, // cleaning: tool menus now, the rest 0.3 s later
};

// Where the panel's parts hang and sit.
struct PanelLayout {
    Holder pauseParent;
    Scale pauseScale;
    Holder shadeParent;
    int closeZ;              // z-order of the close menu
    int soundZ;              // z-order of the sound menu
    bool hasNext;            // false: the next menu is hidden and disabled
    eng::Vec2 levelSelectAt; // while open
};

// How the panel opens and closes.
struct PanelMotion {
    bool instant; // fruit cutting: parked widgets, engine pause, no click, no animation
    bool latch;   // cleaning: panelOpen guards open and close
    PauseOnOpen pauseOnOpen;
    Scale backgroundScale; // the panel background's open scale
    bool showPauseOnClose;
    float shadeOutSeconds;
    CloseTouch closeTouch;
    bool soundJelly;         // the sound switch wobbles when pressed
    bool soundWaitsToSettle; // the sound switch ignores presses while its image moves
};

// What the panel's buttons do, step by step.
struct PanelButtons {
    Steps home, levelSelect, next, share;
};

struct PanelRow : PanelLayout, PanelMotion, PanelButtons {};

// One of the steps levelComplete takes first, in row order up to End.
enum class FirstStep : unsigned char {
    End,
    HidePause,
    DisablePause,
    LayerTouchOff,
    LevelMenusOff,
    StopLevelSounds,
    Advert,
};

enum class StarRule : unsigned char {
    Timed,     // T > 6000 frames: two stars, else three
    FruitsCut, // <= 10: one, 11..30: two, >= 31: three
};

// How the level finishes and what its buttons wait for.
struct CompletionFlow {
    int target; // tasksDone that completes the level; 0: the level ends by its own flow
    std::array<FirstStep, 5> firstSteps;
    StarRule starRule;
    float nextDelay;             // > 0: LC_Next that much later
    float restartDelay;          // > 0: menu_restart that much later
    bool buttonsStopLevelSounds; // fruit cutting: the swipe sound too
};

// The level-complete panel's look.
struct CompletionLook {
    float offsetY;          // d, added to the panel's centre line
    bool panelOnLevelLayer; // recycling: no completeLayer
    eng::Vec2 titleAt;
    Scale titleScale;
    Scale starScale;   // before the reveal
    Scale revealScale; // after it
    int particleZ;     // the four small effects
};

// Where the stars and buttons sit.
struct CompletionPlaces {
    std::array<eng::Vec2, 3> starsAt;
    eng::Vec2 homeAt, levelSelectAt, nextAt, restartAt;
    bool hasNext; // false: the next image is hidden and disabled
};

struct CompletionRow : CompletionFlow, CompletionLook, CompletionPlaces {};

struct LevelRow {
    LevelSetup setup;
    PanelRow panel;
    CompletionRow completion;
};

const LevelRow& levelRow(LevelKind kind);

} // namespace chores::chrome

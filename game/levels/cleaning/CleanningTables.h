#pragma once
// The cleaning level's tools, litter and places. Design points (1024 x 768
// frame) unless marked "points", which are used as they stand; seconds.
#include "engine/core/Geometry.h"
#include "game/levels/cleaning/CleanningView.h"

#include <array>

namespace chores::cleaning {

// What becomes of a tool's dirt the moment it is done.
enum class DirtEnd : unsigned char {
    Stays,    // the dust: stays where it lies, see-through
    Parked,   // the crack: off to (50000, 50000) points
    FarParked // the stain and the puddle: off to (-50 000 000, -50 000 000) points
};

// Where a tool's hint hand goes when the tool's touch ends.
enum class HintAfter : unsigned char {
    Stopped, // the vacuum's demonstration: actions stopped, design (3000, 3000), scale 0
    Parked,  // (30000, 30000) points
    Near     // (3000, 3000) points
};

// One cleaning tool and everything that differs between the four. Opacity
// runs 0..255 and every dirt starts at 255, so with these steps the vacuum
// cleaner and the roller finish on the 246th movement over their dirt, the
// sponge and the water cleaner on the 86th.
struct Tool {
    int value; // activeTool while it is out
    eng::Sprite* CleaningState::*sprite;
    const char* image;
    eng::Vec2 home; // where it pops up
    eng::Vec2 anchor;
    eng::Sprite* CleaningState::*dirt;
    int step;       // opacity taken per movement over the dirt
    int finishedAt; // done once the opacity is at most this
    int CleaningState::*done;
    int doneValue;
    DirtEnd dirtEnd;
    bool clearOnDone;  // every later movement over the done dirt sets its opacity to 0
    const char* sound; // loops while the tool is over its dirt
    int CleaningState::*soundOn;
    int CleaningState::*soundId;
    // The sound starts only while the task is unfinished (the sponge and the
    // water cleaner do not ask: their finished dirt lies far off screen).
    bool soundOnlyUnfinished;
    // The sound is tested with the tool where the finger put it; the others
    // test it before the move, where the tool still was.
    bool soundAfterMove;
    bool soundFlagOffOnDone;
    bool dustCloud; // the vacuum's cloud follows it; it and the roller park the cloud at the end
    bool parksCloud;
    eng::Sprite* CleaningState::*hint;
    eng::Vec2 hintAt; // where a choice puts the hint (the vacuum's starts its demonstration)
    // The vacuum's hint shows the sweep once; the others point at the dirt
    // until the tool first touches it, and are hidden for good then.
    bool demonstrates;
    eng::Vec2 exit; // where it flies off to when the touch ends
    HintAfter hintAfter;
    VekBeganMenu* CleaningState::*button;
    const char* buttonImage;
    eng::Vec2 buttonAt;
    void (CleanningView::*callback)(eng::MenuItem*);
};

using V = CleanningView;
using S = CleaningState;
// clang-format off
inline constexpr std::array<Tool, 4> kTools{{
    // value sprite            image                     home        anchor      dirt            step finish done            done end                clear  sound                        flag               id                only-unfinished after  flag-off cloud  parks  hint           hint at     demo   exit          hint after          button           button image                   at          callback
    {1,      &S::vacuumCleaner, "vacuum-cleaner.png",     {128, 712}, {1, 1},     &S::floorDust,  1,   10,    &S::vacuumDone, 100, DirtEnd::Stays,     true,  "vaccume cleaner idel.m4a", &S::vacuumSoundOn, &S::vacuumSoundId, true,           true,  true,    true,  true,  &S::vacuumHint, {293, 240}, true,  {-1280, 712}, HintAfter::Stopped, &S::vacuumButton, "Botton_Vacuum-Cleaner.png",  {100, 575}, &V::vacume_cleaner_method},
    {2,      &S::paintRoller,   "color-brush-roller.png", {107, 407}, {0.5f, 0},  &S::wallCrack,  1,   10,    &S::rollerDone, 100, DirtEnd::Parked,    true,  "Roller.m4a",               &S::rollerSoundOn, &S::rollerSoundId, true,           false, false,   false, true,  &S::rollerHint, {639, 540}, false, {-1070, 407}, HintAfter::Parked,  &S::rollerButton, "Button_Roller.png",          {100, 436}, &V::vacume_cleaner_roller},
    {3,      &S::sponge,        "spanch_To_Wall.png",     {100, 332}, {0.5f, 0.5f}, &S::wallStain, 3,  1,     &S::spongeDone, 1,   DirtEnd::FarParked, false, "Sponge.m4a",               &S::spongeSoundOn, &S::spongeSoundId, false,          false, false,   false, false, &S::spongeHint, {395, 528}, false, {-1000, 332}, HintAfter::Parked,  &S::spongeButton, "Button_Spanch.png",          {100, 290}, &V::spanch_method},
    {4,      &S::waterCleaner,  "water_Cleaner.png",      {100, 263}, {0.5f, 1},  &S::floorWater, 3,   1,     &S::waterDone,  1,   DirtEnd::FarParked, false, "sweeping.m4a",             &S::waterSoundOn,  &S::waterSoundId,  false,          false, false,   false, false, &S::waterHint,  {619, 133}, false, {-1000, 263}, HintAfter::Near,    &S::waterButton,  "Button_Water_Cleaner.png",   {100, 150}, &V::water_cleaner_method},
}};
// clang-format on

// The tool of an activeTool value, or null for 0 and anything else.
inline const Tool* toolOf(int value) {
    for (const Tool& t : kTools)
        if (t.value == value) return &t;
    return nullptr;
}

// The vacuum's demonstration: the hint sweeps the dust the way the child
// should, then slips off to the left and shrinks away.
struct HintStep {
    float seconds;
    eng::Vec2 to;
};
inline constexpr std::array<HintStep, 5> kVacuumDemo{{
    {1.0f, {706, 218}},
    {0.2f, {706, 114}},
    {0.2f, {293, 114}},
    {0.2f, {293, 218}},
    {0.1f, {-500, 218}},
}};
inline constexpr float kVacuumDemoShrink = 0.1f;

// --- the room, in order of creation after the tools and the hints -------------
struct Dirt {
    eng::Sprite* CleaningState::*field;
    const char* image;
    eng::Vec2 at;
    int z;
};
inline constexpr std::array<Dirt, 4> kDirt{{
    {&S::floorDust, "Flor_Dust_2.png", {503, 195}, 0},
    {&S::wallCrack, "Wall_Creck.png", {631, 532}, 0},
    {&S::wallStain, "Wall_Color.png", {383, 593}, 10},
    {&S::floorWater, "Flor_water.png", {614, 204}, 10},
}};

struct Litter {
    const char* image;
    eng::Vec2 at;
    bool lifted; // 30 points higher, on every screen size
};
// 1 watermelon, 2 paper, 3 leaf, 4 banana, 5 apple.
inline constexpr std::array<Litter, 5> kLitter{{
    {"Flor_watermalen.png", {394, 204}, false},
    {"Flor_paper.png", {481, 358}, false},
    {"Flor_Leav.png", {688, 321}, true},
    {"flor_Banana.png", {313, 360}, true},
    {"Flor_Apple.png", {180, 109}, true},
}};
inline constexpr float kLitterLift = 30.f;          // points, not scaled
inline constexpr float kLitterHintBelow = 75.f;     // vertical design units under the apple
inline constexpr float kLitterHintLeftOfBin = 10.f; // horizontal design units

inline constexpr eng::Vec2 kBinAt{302, 557};
inline constexpr eng::Vec2 kDropZoneAt{281, 584};
inline constexpr eng::Vec2 kStarBurstAt{512, 384};
inline constexpr eng::Vec2 kOffScreen{5000, 5000};     // the hints until their tool is chosen
inline constexpr eng::Vec2 kCloudAway{3000, 3000};     // the dust cloud at the start
inline constexpr eng::Vec2 kCloudParked{30000, 30000}; // points: the dust cloud after a stroke
inline constexpr eng::Vec2 kPanelHintsAway{50000, 50000};
inline constexpr eng::Vec2 kCrackParked{50000, 50000};           // points
inline constexpr eng::Vec2 kFarParked{-50000000.f, -50000000.f}; // points
inline constexpr eng::Vec2 kHintStopped{3000, 3000};             // design
inline constexpr eng::Vec2 kHintParked{30000, 30000};            // points
inline constexpr eng::Vec2 kHintNear{3000, 3000};                // points
inline constexpr eng::Vec2 kCloudBelowVacuum{100, 350};          // design units left of and below the touch

// z-orders.
inline constexpr int kToolZ = 35;
inline constexpr int kHintZ = 35;
inline constexpr int kLitterZ = 10;
inline constexpr int kLitterInHandZ = 50;
inline constexpr int kButtonZ = 30;
inline constexpr int kCloudZ = 5;
inline constexpr int kBinZ = 10;
inline constexpr int kStarBurstZ = 15;

// Seconds.
inline constexpr float kToolPopUp = 0.5f;
inline constexpr float kToolFlyOff = 0.5f;
inline constexpr float kToolShrink = 0.3f;
inline constexpr float kPulseHalf = 0.2f;
inline constexpr float kPulseScale = 1.4f; // x U
inline constexpr float kIntoBin = 0.3f;
inline constexpr float kShrinkInBin = 0.5f;
inline constexpr float kSlideHome = 0.5f;

inline constexpr int kBinTaskPieces = 5;
inline constexpr int kBinTaskCounted = 10000;

} // namespace chores::cleaning

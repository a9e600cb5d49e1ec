#pragma once
// The fruit-cutting level's fruits, images and timings. Design points
// (1024 x 768 frame), seconds.
#include "engine/core/Geometry.h"
#include "game/levels/fruit/FruitCutting.h"

#include <array>

namespace chores::fruit {

// One fruit, thrown whole and cut by its own method. Fruits 5 and 6 show
// the cut images of 4 and 5: the pack has five cut pictures for six fruits.
struct FruitRow {
    eng::Sprite* FruitState::*field;
    const char* whole;
    const char* cut;
    void (FruitCutting::*cutMethod)();
    const char* juice;  // particle file
    const char* splash; // image, fading on the board
};
inline constexpr std::array<FruitRow, FruitCutting::kFruitCount> kFruits{{
    {&FruitState::fruit1, "Orance_Full.png", "Orance_Cut.png", &FruitCutting::orange_crush,
     "orange_partical.plist", "Orange_Flits.png"},
    {&FruitState::fruit2, "painepal_Full.png", "painepal_Cut.png", &FruitCutting::orange_method1,
     "yellow_partical.plist", "Orange_Flits.png"},
    {&FruitState::fruit3, "orange3_Full.png", "orange3_Cut.png", &FruitCutting::orange_method2,
     "yellow_partical.plist", "Yellow_Flits.png"},
    {&FruitState::fruit4, "orange4_Full.png", "orange4_Cut.png", &FruitCutting::orange_method3,
     "orange_partical.plist", "Orange_Flits.png"},
    {&FruitState::fruit5, "orange5_Full.png", "orange4_Cut.png", &FruitCutting::orange_method4,
     "red_partical.plist", "red_Flits.png"},
    {&FruitState::fruit6, "orange6_Full.png", "orange5_Cut.png", &FruitCutting::orange_method5,
     "green_partical.plist", "green_Flits.png"},
}};

// Where the fruits and the bomb wait before their first throw, and the
// explosion before its bomb: far off the screen.
inline constexpr eng::Vec2 kFruitsWaitAt{20000, 2000};
inline constexpr eng::Vec2 kBombWaitsAt{20000, 20000};
inline constexpr eng::Vec2 kBlastWaitsAt{3000, 3000};

// --- a throw ----------------------------------------------------------------
inline constexpr unsigned kThrowSpan = 768; // throwX = draw mod 768 + 200
inline constexpr int kThrowLeft = 200;
inline constexpr float kThrowFromY = -100; // just below the bottom edge
inline constexpr float kThrowToY = -150;
inline constexpr float kJumpHeight = 800; // design units (x H/768)
inline constexpr double kJumpSeconds = 1.5;
inline constexpr double kTurnSeconds = 2.0;
inline constexpr float kTurnDegrees = 360;
inline constexpr double kSquashSeconds = 0.1; // each of the two steps
inline constexpr float kSquashY = 0.8;        // of the vertical scale
inline constexpr float kSquashRate = 2;

inline constexpr float kFruitEvery = 1;
inline constexpr float kBombEvery = 5;
inline constexpr float kTickEvery = 1;
inline constexpr int kSeconds = 100; // the countdown starts here
inline constexpr int kRedFrom = 10;  // and turns red from here down
inline constexpr float kCompleteLater = 1;

// --- the countdown labels ------------------------------------------------------
inline constexpr const char* kFont = "Cheeseburger";
inline constexpr float kFontSize = 30;
inline constexpr eng::Vec2 kTimeLabelAt{59, 600};
inline constexpr eng::Vec2 kTimeValueAt{125, 600};
inline constexpr int kLabelZ = 200;
inline constexpr eng::Color3B kWhite{255, 255, 255};
inline constexpr eng::Color3B kRed{255, 0, 0};

// --- the swipe ------------------------------------------------------------------
inline constexpr float kTrailFade = 0.5f;    // seconds a trail point lives
inline constexpr float kTrailMinSegment = 1; // points
inline constexpr float kTrailWidth = 10;     // points
inline constexpr eng::Color3B kTrailYellow{255, 255, 0};
inline constexpr const char* kTrailImage = "line.png";
inline constexpr int kTrailZ = 5;            // over the fruit and the bomb, under the labels
inline constexpr int kPointsPerColour = 100; // a new colour once the count passes this

inline constexpr float kSplashScale = 0.7f; // of U
inline constexpr double kSplashFade = 2;
inline constexpr int kCutZ = 0; // juice and splash, on the board

// The explosion: 14 frames, 0.2 s each (2.8 s in all).
inline constexpr int kBlastFrames = 14;
inline constexpr double kBlastFrameSeconds = 0.2;

} // namespace chores::fruit

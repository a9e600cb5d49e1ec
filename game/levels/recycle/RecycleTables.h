#pragma once
// The recycling level's bins, litter, layouts and timings. Design points
// (1024 x 768 frame) unless marked raw; seconds. Each table is read by one
// routine.
#include "engine/core/Geometry.h"
#include "game/levels/recycle/RecycleArea.h"

#include <array>

namespace chores::recycle {

inline constexpr float kTouchLowering = 24.f; // raw points, as far as the chrome lifts the layer
inline constexpr int kFirstItemTag = 1000;    // item n has tag n + 999
inline constexpr int kItemCount = 9;
inline constexpr int kLiftedZ = 50; // a picked item, above the other litter

inline constexpr float kBlinkEvery = 3.f;
inline constexpr double kBlinkFrame = 0.2; // four frames: eyes shut, open, shut, open
inline constexpr double kSwallowTime = 0.3;
inline constexpr double kHopTime = 0.2;
inline constexpr float kHopHeight = 20.f; // raw points
inline constexpr float kCloseMouthLater = 1.f;
inline constexpr float kSpitLater = 0.4f;
inline constexpr double kSpitTime = 0.4;
inline constexpr float kSpitHeight = 300.f; // raw points
inline constexpr double kSlideHomeTime = 1.0;

// A bin's faces, its images 1, 2 and 3.
enum Face { kResting, kOpenMouth, kEyesShut };

// The three bins, first (left) to third (right). The drop zone is "Icon.png"
// at zoneScale times the horizontal and vertical design scales; the mouth
// point is where a dropped item flies.
struct Bin {
    eng::Sprite* RecycleState::*sprite;
    eng::Sprite* RecycleState::*zone;
    std::array<const char*, 3> faces;
    eng::Vec2 at;
    eng::Vec2 zoneAt;
    eng::Vec2 zoneScale;
    eng::Vec2 mouth;
    void (RecycleArea::*closeMouth)();
};
// clang-format off
inline const Bin kBins[] = {
    {&RecycleState::dustBin1, &RecycleState::dropZone1,
     {"First_DustBin_1.png", "First_DustBin_2.png", "First_DustBin_3.png"},
     {200, 355}, {255, 450}, {3, 2}, {260, 436}, &RecycleArea::dust1_closeMouth},
    {&RecycleState::dustBin2, &RecycleState::dropZone2,
     {"Second_DustBin_1.png", "Second_DustBin_2.png", "Second_DustBin_3.png"},
     {558, 355}, {488, 450}, {2, 2}, {466, 417}, &RecycleArea::dust2_closeMouth},
    {&RecycleState::dustBin3, &RecycleState::dropZone3,
     {"Third_DustBin_1.png", "Third_DustBin_2.png", "Third_DustBin_3.png"},
     {890, 368}, {860, 407}, {3, 2}, {861, 392}, &RecycleArea::dust3_closeMouth},
};
// clang-format on

// The drop zones are tried in this order (bin indices): first, third,
// second, so a point inside two goes to the earlier.
inline constexpr std::array<int, 3> kZoneOrder{0, 2, 1};

// The three kinds of litter in item-number order; each kind has three items,
// images prefix + 1..3 + ".png".
struct Litter {
    std::array<eng::Sprite*, 3> RecycleState::*sprites;
    const char* imagePrefix;
    int bin; // the bin (0..2) that eats it
};
inline constexpr Litter kLitter[] = {
    {&RecycleState::bottle, "Bottle_", 0},
    {&RecycleState::fruit, "fruits_", 2},
    {&RecycleState::paper, "Paper_", 1},
};

// The kind of item n (1..9) and the bin (0..2) it belongs in.
constexpr const Litter& litterOf(int n) {
    return kLitter[(n - 1) / 3];
}
constexpr int binOf(int n) {
    return litterOf(n).bin;
}

// A touch tests the items in this order: for i = 1, 2, 3 bottle i, paper i,
// fruit i. Every item hit is lifted; the last one hit is dragged.
inline constexpr std::array<int, kItemCount> kGrabOrder{1, 7, 4, 2, 8, 5, 3, 9, 6};

// Where the items lie in layouts 1, 2, 3, in item-number order. Layout 3
// puts the second fruit and the second paper on one spot.
// clang-format off
inline constexpr std::array<std::array<eng::Vec2, kItemCount>, 3> kLayouts{{
    //  bottle 1    bottle 2    bottle 3    fruit 1     fruit 2    fruit 3     paper 1    paper 2    paper 3
    {{{64, 112},  {558, 103}, {817, 117}, {351, 116}, {700, 51}, {959, 133}, {211, 44}, {486, 51}, {945, 45}}},
    {{{351, 112}, {700, 103}, {959, 117}, {64, 116},  {558, 51}, {817, 133}, {817, 44}, {958, 51}, {64, 45}}},
    {{{817, 112}, {558, 103}, {64, 117},  {211, 116}, {486, 51}, {945, 133}, {211, 44}, {486, 51}, {945, 45}}},
}};
// clang-format on

// The spit backs by item number; the third paper comes back with a burp.
struct SpitBack {
    void (RecycleArea::*method)();
    const char* sound;
};
inline const SpitBack kSpitBacks[kItemCount] = {
    {&RecycleArea::through_Item1, "Spit.m4a"}, {&RecycleArea::through_Item2, "Spit.m4a"},
    {&RecycleArea::through_Item3, "Spit.m4a"}, {&RecycleArea::through_Item4, "Spit.m4a"},
    {&RecycleArea::through_Item5, "Spit.m4a"}, {&RecycleArea::through_Item6, "Spit.m4a"},
    {&RecycleArea::through_Item7, "Spit.m4a"}, {&RecycleArea::through_Item8, "Spit.m4a"},
    {&RecycleArea::through_Item9, "Burp.m4a"},
};

} // namespace chores::recycle

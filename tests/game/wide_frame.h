#pragma once
// The 2048 x 1152 frame behaviour tests run in: its horizontal (2), vertical
// (1.5) and uniform (1.75) design scales differ, so a screen that uses the
// wrong one for a position or a size shows it.
#include "engine/core/Geometry.h"

namespace chores::test {

inline constexpr float kWideW = 2048.f;
inline constexpr float kWideH = 1152.f;
inline constexpr float kSx = 2.f;  // horizontal design scale
inline constexpr float kSy = 1.5f; // vertical design scale
inline constexpr float kU = 1.75f; // uniform design scale

// World point of a design point in the wide frame.
inline eng::Vec2 dp(float x, float y) {
    return {x * kSx, y * kSy};
}
inline eng::Vec2 dp(eng::Vec2 p) {
    return dp(p.x, p.y);
}

} // namespace chores::test

#pragma once
// The 1024 x 768 design frame every position is authored in. The mapping is
// applied everywhere even though the exact-fit policy makes the win size
// 1024 x 768 (all scales 1): the float arithmetic below is the one the art
// was placed with, so keep its order.
//   design point (x, y) -> (W * (1/1024) * x, H / 768 * y)
//   horizontal scale     =  W * (1/1024)
//   vertical scale       =  H / 768
//   uniform scale        = (W * (1/1024) + H / 768) * 0.5
#include "engine/core/Geometry.h"

#include <string>

namespace eng {
class Sprite;
}

namespace chores {

inline constexpr float kDesignWidth = 1024.f; // points
inline constexpr float kDesignHeight = 768.f; // points

// Design point to world point (points, origin bottom left).
eng::Vec2 designPoint(float x, float y);
inline eng::Vec2 designPoint(eng::Vec2 p) {
    return designPoint(p.x, p.y);
}
float designScaleX();
float designScaleY();
float designScale();
// A sprite of `file` at design (512, 384), scaled to cover the screen on
// both axes. Not added anywhere.
eng::Sprite* fullScreenBackground(const std::string& file);

} // namespace chores

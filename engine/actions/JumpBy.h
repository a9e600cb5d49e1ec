#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

// Hops the target along a straight line by an offset (design points). Each
// of the `jumps` hops is a parabola `height` points high at its middle:
//   y offset = height * 4 * f * (1 - f),  f = fmod(t * jumps, 1)
// so the target touches the line between hops and lands on it at t = 1.
class JumpBy : public ActionInterval {
    friend struct Maker;

  public:
    static JumpBy* create(double duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;

  protected:
    JumpBy(double duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps > 0 ? jumps : 0) {}

    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 from_;
    Vec2 to_; // where the last hop lands; set in startWithTarget
};

} // namespace eng

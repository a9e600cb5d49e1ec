#pragma once
#include "engine/actions/JumpBy.h"

namespace eng {

// Hops the target to a point of its parent's space (design points); the
// hops are those of JumpBy with the offset taken at the start.
class JumpTo : public JumpBy {
    friend struct Maker;

  public:
    static JumpTo* create(double duration, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;

  protected:
    JumpTo(double duration, Vec2 to, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(to) {}

  private:
    Vec2 end_;
};

} // namespace eng

#include "engine/actions/JumpTo.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

namespace eng {

JumpTo* JumpTo::create(double duration, Vec2 to, float height, int jumps) {
    return make<JumpTo>(duration, to, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (!target) return;
    delta_ = end_ - from_;
    to_ = end_; // exact landing, not from_ + delta_ with its rounding
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

} // namespace eng

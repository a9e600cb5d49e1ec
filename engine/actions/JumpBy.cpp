/*
 * Moves a node along a straight line, adding parabolic hops to y.
 */
#include "engine/actions/JumpBy.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

JumpBy* JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->position();
    to_ = from_ + delta_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    // With 2 jumps, t = 0.25 gives f = 0.5 and a hop of height_; at t = 1 f is 0, so the node
    // lands on to_. With 0 jumps f stays 0 and the node just slides.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.f);
    const float hop = height_ * 4.f * f * (1.f - f);
    target_->setPosition(std::lerp(from_.x, to_.x, t), std::lerp(from_.y, to_.y, t) + hop);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

} // namespace eng

#include "engine/actions/MoveTo.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

MoveTo* MoveTo::create(double duration, Vec2 to) {
    return make<MoveTo>(duration, to);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->position();
}

void MoveTo::update(float t) {
    // std::lerp is exact at t = 1, so the node lands on the very point asked.
    if (target_) target_->setPosition(std::lerp(from_.x, to_.x, t), std::lerp(from_.y, to_.y, t));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, to_);
}

} // namespace eng

/*
 * Slides a node by a fixed offset: the start fixes both end points, and each update sets an
 * absolute position between them, so updates do not add up rounding errors.
 */
#include "engine/actions/MoveBy.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

MoveBy* MoveBy::create(double duration, Vec2 delta) {
    return make<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->position();
    to_ = from_ + delta_;
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(std::lerp(from_.x, to_.x, t), std::lerp(from_.y, to_.y, t));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

} // namespace eng

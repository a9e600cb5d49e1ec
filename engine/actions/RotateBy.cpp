/*
 * Turns a node by adding a share of the angle to the rotation read at the start; from 350 with an
 * angle of 20 it sets 370, unwrapped.
 */
#include "engine/actions/RotateBy.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

namespace eng {

RotateBy* RotateBy::create(double duration, float degrees) {
    return make<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + angle_ * t);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

} // namespace eng

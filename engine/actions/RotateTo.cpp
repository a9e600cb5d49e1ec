/*
 * Turns a node to an angle by the shorter way, worked out once at the start and then followed in
 * proportion to t.
 */
#include "engine/actions/RotateTo.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

RotateTo* RotateTo::create(double duration, float degrees) {
    return make<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = std::fmod(target->rotation(), 360.f); // (-360, 360)
    diff_ = std::fmod(to_ - from_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    // From 350 to 10 the difference is -340, which becomes 20 here, so the turn ends at 370.
    if (diff_ < -180.f) diff_ += 360.f; // now [-180, 180]
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(from_ + diff_ * t);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, to_);
}

} // namespace eng

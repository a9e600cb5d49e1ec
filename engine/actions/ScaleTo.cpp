/*
 * Scales a node on each axis separately, from the factors read at the start to the given ones;
 * std::lerp is exact at t = 1, so no rounding is left.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

ScaleTo* ScaleTo::create(double duration, float sx, float sy) {
    return make<ScaleTo>(duration, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(std::lerp(fromX_, toX_, t), std::lerp(fromY_, toY_, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, toX_, toY_);
}

} // namespace eng

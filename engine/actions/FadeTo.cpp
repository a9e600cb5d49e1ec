/*
 * Blends a node's opacity from the value read at start to a fixed end.
 */
#include "engine/actions/FadeTo.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

FadeTo* FadeTo::create(double duration, std::uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->opacity();
}

// From 255 to 0 at t = 0.25 the blend is 191.25, set as 191.
void FadeTo::update(float t) {
    if (!target_) return;
    // Clamped: an overshooting ease must not wrap the byte around.
    const float o = std::round(std::lerp(static_cast<float>(from_), static_cast<float>(to_), t));
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(o, 0.f, 255.f)));
}

FadeTo* FadeTo::clone() const {
    // from_ stays behind: the clone reads its own when it starts.
    return create(duration_, to_);
}

} // namespace eng

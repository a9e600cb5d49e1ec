#include "engine/actions/Animate.h"

#include "engine/core/Make.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animate::Animate(std::vector<std::string> frames, double delay)
    : ActionInterval(static_cast<double>(frames.size()) * (delay > 0 ? delay : 0)),
      frames_(std::move(frames)), delay_(delay > 0 ? delay : 0) {}

Animate* Animate::create(std::vector<std::string> frames, double delay) {
    return make<Animate>(std::move(frames), delay);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
}

void Animate::update(float t) {
    if (!sprite_ || frames_.empty()) return;
    const int n = static_cast<int>(frames_.size());
    // A ten-thousandth of a frame of slack: t arrives as a float, and the
    // step that lands exactly on i * delay must already show frame i.
    const int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n) + 1e-4f)), 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    sprite_->setImage(frames_[static_cast<std::size_t>(i)]);
}

void Animate::stop() {
    sprite_ = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    return create(frames_, delay_);
}

} // namespace eng

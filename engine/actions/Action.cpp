#include "engine/actions/Action.h"

#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::addFootprint(Footprint& f) const {
    // Most actions are intervals with a few values of their own.
    f.add(this, sizeof(ActionInterval) + 4 * sizeof(float));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // Within 1e-6 s of the end counts as the end, so 60 steps of 1/60 finish
    // a 1 s action on the 60th step despite the rounding of the sum.
    if (duration_ <= 0 || elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        update(1.f);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::step(double dt) {
    if (done_) return dt;
    done_ = true;
    update(1.f);
    return dt;
}

} // namespace eng

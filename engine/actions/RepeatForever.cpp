#include "engine/actions/RepeatForever.h"

#include "engine/actions/DelayTime.h"
#include "engine/core/Make.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action ? action : DelayTime::create(0)) {
    setDuration(inner_->duration());
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return make<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runs_;
    inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    const unsigned run = runs_;
    elapsed_ += dt;
    double rest = inner_->step(dt);
    if (interrupted(run)) return 0;
    while (inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
        // Each further pass uses at least its duration of `rest`, so the
        // loop ends; a pass of (almost) no length would never end it.
        if (inner_->duration() <= kTimeEpsilon || rest <= 0) break;
        rest = inner_->step(rest);
        if (interrupted(run)) return 0;
    }
    return 0;
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::addFootprint(Footprint& f) const {
    f.add(this, sizeof(*this));
    inner_->addFootprint(f);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

} // namespace eng

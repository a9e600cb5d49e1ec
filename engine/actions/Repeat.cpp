#include "engine/actions/Repeat.h"

#include "engine/actions/DelayTime.h"
#include "engine/core/Make.h"

namespace eng {

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : inner_(action ? action : DelayTime::create(0)), times_(times) {
    setDuration(inner_->duration() * times_);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return make<Repeat>(action, times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passes_ = 0;
    ++runs_;
    inner_->startWithTarget(target);
}

double Repeat::step(double dt) {
    if (done_) return dt;
    if (times_ == 0) {
        done_ = true;
        return dt;
    }
    const unsigned run = runs_;
    double rest = dt;
    // A zero-length inner action runs all its passes in this step; that is
    // bounded by times_.
    for (;;) {
        rest = inner_->step(rest);
        if (interrupted(run)) return 0;
        if (!inner_->isDone()) {
            elapsed_ += dt;
            return 0;
        }
        inner_->stop();
        if (++passes_ >= times_) break;
        inner_->startWithTarget(target_);
    }
    elapsed_ += dt - rest;
    done_ = true;
    return rest;
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    const unsigned run = runs_;
    const double at = static_cast<double>(t) * times_; // in passes
    while (passes_ + 1 < times_ && at >= passes_ + 1) {
        inner_->update(1.f);
        if (interrupted(run)) return;
        inner_->stop();
        ++passes_;
        inner_->startWithTarget(target_);
    }
    double local = at - passes_;
    // Only the first pass goes below 0 (an ease undershooting the start);
    // later passes do not run backwards into the one before.
    if (passes_ > 0 && local < 0) local = 0;
    inner_->update(static_cast<float>(local));
}

void Repeat::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void Repeat::addFootprint(Footprint& f) const {
    f.add(this, sizeof(*this));
    inner_->addFootprint(f);
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

} // namespace eng

/*
 * Runs several actions on one node in parallel, driven either by time through step() or by
 * progress through update(). Both note runs_ on entry and compare it after each child, since a
 * child's call-back may stop or restart the whole spawn. The duration grows to that of the longest
 * child as children are added.
 */
#include "engine/actions/Spawn.h"

#include "engine/core/Make.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = make<Spawn>();
    s->actions_.reserve(actions.size());
    for (FiniteTimeAction* a : actions) s->add(a);
    return s;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Spawn>();
    s->actions_.reserve(actions.size());
    for (FiniteTimeAction* a : actions) s->add(a);
    return s;
}

void Spawn::add(FiniteTimeAction* a) {
    if (!a) return;
    actions_.emplace_back(a);
    setDuration(std::max(duration_, a->duration()));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runs_;
    for (auto& a : actions_) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    if (done_) return dt;
    const unsigned run = runs_;
    elapsed_ += dt;
    bool all = true;
    // The spawn ends with the last of its actions: what that one leaves over
    // is the least left over by any that ended in this step.
    double rest = dt;
    // With children of 0.2 s and 0.5 s and a first dt of 0.6, the leftovers are 0.4 and 0.1, so
    // the rest is 0.1.
    for (auto& p : actions_) {
        FiniteTimeAction* a = p.get();
        if (a->isDone()) continue;
        const double r = a->step(dt);
        // After a restart elapsed_ and done_ belong to the new run, so this one leaves them alone.
        if (interrupted(run)) return 0;
        if (a->isDone())
            rest = std::min(rest, r);
        else
            all = false;
    }
    if (!all) return 0;
    done_ = true;
    return rest;
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned run = runs_;
    const double at = static_cast<double>(t) * duration_;
    for (auto& p : actions_) {
        const double d = p->duration();
        // For children of 1 s and 2 s at t = 0.25, `at` is 0.5 s: the first gets 0.5, the second
        // 0.25. A zero length would divide by zero, so it counts as finished.
        double local = d > 0 ? at / d : 1.0;
        // Shorter actions hold their end; only the longest follows an
        // overshoot past 1.
        if (d < duration_ && local > 1) local = 1;
        p->update(static_cast<float>(local));
        if (interrupted(run)) return;
    }
}

void Spawn::stop() {
    for (auto& a : actions_) a->stop();
    ActionInterval::stop();
}

void Spawn::addFootprint(Footprint& f) const {
    f.add(this, sizeof(*this));
    f.add(actions_.data(), actions_.size() * sizeof(actions_[0]));
    for (const auto& a : actions_) a->addFootprint(f);
}

Spawn* Spawn::clone() const {
    auto* s = make<Spawn>();
    s->actions_.reserve(actions_.size());
    for (const auto& a : actions_) s->add(a->clone());
    return s;
}

} // namespace eng

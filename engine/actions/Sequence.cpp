#include "engine/actions/Sequence.h"

#include "engine/core/Make.h"

namespace eng {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = make<Sequence>();
    s->actions_.reserve(actions.size());
    for (FiniteTimeAction* a : actions) s->add(a);
    return s;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Sequence>();
    s->actions_.reserve(actions.size());
    for (FiniteTimeAction* a : actions) s->add(a);
    return s;
}

void Sequence::add(FiniteTimeAction* a) {
    if (!a) return;
    actions_.emplace_back(a);
    setDuration(duration_ + a->duration());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = 0;
    ++runs_;
}

void Sequence::startUpTo(std::size_t i) {
    // Started lazily, so each action takes its start values from the state
    // the ones before it left.
    while (started_ <= i) actions_[started_++]->startWithTarget(target_);
}

double Sequence::step(double dt) {
    if (done_) return dt;
    const unsigned run = runs_;
    double rest = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        startUpTo(current_);
        rest = a->step(rest);
        if (interrupted(run)) return 0;
        if (!a->isDone()) {
            elapsed_ += dt;
            return 0;
        }
        a->stop();
        ++current_;
    }
    elapsed_ += dt - rest;
    done_ = true;
    return rest;
}

void Sequence::update(float t) {
    if (!target_ || actions_.empty()) return;
    const unsigned run = runs_;
    const double at = static_cast<double>(t) * duration_;
    // The action that holds `at`: the first that ends after it, else the
    // last. Zero-length actions are passed over, which runs them.
    std::size_t k = 0;
    double begin = 0;
    for (; k + 1 < actions_.size(); ++k) {
        const double end = begin + actions_[k]->duration();
        if (at < end) break;
        begin = end;
    }
    if (k > current_) {
        for (std::size_t j = current_; j < k; ++j) {
            startUpTo(j);
            actions_[j]->update(1.f);
            if (interrupted(run)) return;
        }
    } else {
        // An overshooting curve came back: undo the later actions in reverse.
        for (std::size_t j = current_; j > k; --j) {
            if (j < started_) actions_[j]->update(0.f);
            if (interrupted(run)) return;
        }
    }
    current_ = k;
    startUpTo(k);
    const double d = actions_[k]->duration();
    // Unclamped, so an ease may push the first action below 0 or the last
    // past 1.
    actions_[k]->update(d > 0 ? static_cast<float>((at - begin) / d) : 1.f);
}

void Sequence::stop() {
    // Stopping an action that never started or already stopped is harmless.
    for (auto& a : actions_) a->stop();
    ActionInterval::stop();
}

void Sequence::addFootprint(Footprint& f) const {
    f.add(this, sizeof(*this));
    f.add(actions_.data(), actions_.size() * sizeof(actions_[0]));
    for (const auto& a : actions_) a->addFootprint(f);
}

Sequence* Sequence::clone() const {
    auto* s = make<Sequence>();
    s->actions_.reserve(actions_.size());
    for (const auto& a : actions_) s->add(a->clone());
    return s;
}

} // namespace eng

#include "engine/actions/Ease.h"

#include "engine/actions/DelayTime.h"
#include "engine/core/Make.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kBack = 1.70158f; // overshoot of the back curves (about 10 %)

// t^p, mirrored for t < 0 so a curve fed an undershoot stays a number.
float signedPow(float t, float p) {
    return t < 0 ? -std::pow(-t, p) : std::pow(t, p);
}

} // namespace

ActionEase::ActionEase(FiniteTimeAction* action) : inner_(action ? action : DelayTime::create(0)) {
    setDuration(inner_->duration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (!target_) return;
    // The ends are pinned: a curve's float arithmetic may miss 1 by an ulp,
    // and the inner action must land exactly where it would unwrapped.
    inner_->update(t == 0.f || t == 1.f ? t : ease(t));
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::addFootprint(Footprint& f) const {
    f.add(this, sizeof(*this));
    inner_->addFootprint(f);
}

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) {
    return make<EaseIn>(action, rate);
}
float EaseIn::ease(float t) const {
    return signedPow(t, rate_);
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) {
    return make<EaseOut>(action, rate);
}
float EaseOut::ease(float t) const {
    return signedPow(t, exponent_);
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseBounce* EaseBounce::create(FiniteTimeAction* action) {
    return make<EaseBounce>(action);
}
EaseBounce* EaseBounce::clone() const {
    return create(inner_->clone());
}

EaseBounceOut* EaseBounceOut::create(FiniteTimeAction* action) {
    return make<EaseBounceOut>(action);
}
float EaseBounceOut::ease(float t) const {
    // Four parabolas of the same curvature: the fall, then bounces that reach
    // 0.75, 0.9375 and 0.984375 of the way back up.
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    if (t < 1.f / w) return k * t * t;
    if (t < 2.f / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}

EaseBackIn* EaseBackIn::create(FiniteTimeAction* action) {
    return make<EaseBackIn>(action);
}
float EaseBackIn::ease(float t) const {
    return t * t * ((kBack + 1.f) * t - kBack);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

EaseBackOut* EaseBackOut::create(FiniteTimeAction* action) {
    return make<EaseBackOut>(action);
}
float EaseBackOut::ease(float t) const {
    t -= 1.f;
    return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

EaseBackInOut* EaseBackInOut::create(FiniteTimeAction* action) {
    return make<EaseBackInOut>(action);
}
float EaseBackInOut::ease(float t) const {
    constexpr float s = kBack * 1.525f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}

} // namespace eng

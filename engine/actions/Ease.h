#pragma once
// Easing wrappers. Each lasts as long as the action it wraps, steps its own
// time and drives the inner action with update(f(t)) for its curve f. Every
// curve has f(0) = 0 and f(1) = 1; the back curves leave [0, 1] on the way.
//
//   EaseIn(rate)     t^rate
//   EaseOut(rate)    t^(1/rate)
//   EaseBounce       t (a plain wrapper: timing unchanged)
//   EaseBounceOut    falls and bounces three times, each lower, onto 1
//   EaseBackIn       t*t*((s+1)*t - s),          s = 1.70158
//   EaseBackOut      u*u*((s+1)*u + s) + 1,      u = t - 1
//   EaseBackInOut    back-in then back-out, each over half, s = 1.70158 * 1.525
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace eng {

class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override = 0;
    void addFootprint(Footprint& f) const override;

    FiniteTimeAction* inner() const { return inner_.get(); }
    // The curve: progress of the inner action at progress t of this one.
    virtual float ease(float t) const = 0;

  protected:
    // A null action eases nothing.
    explicit ActionEase(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> inner_;
};

class EaseIn : public ActionEase {
    friend struct Maker;

  public:
    static EaseIn* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;

  protected:
    EaseIn(FiniteTimeAction* action, float rate) : ActionEase(action), rate_(rate > 0 ? rate : 1.f) {}

  private:
    float rate_;
};

class EaseOut : public ActionEase {
    friend struct Maker;

  public:
    static EaseOut* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;

  protected:
    EaseOut(FiniteTimeAction* action, float rate)
        : ActionEase(action), rate_(rate > 0 ? rate : 1.f), exponent_(1.f / rate_) {}

  private:
    float rate_;
    float exponent_; // 1 / rate_, found once instead of every step
};

class EaseBounce : public ActionEase {
    friend struct Maker;

  public:
    static EaseBounce* create(FiniteTimeAction* action);
    float ease(float t) const override { return t; }
    EaseBounce* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseBounceOut : public ActionEase {
    friend struct Maker;

  public:
    static EaseBounceOut* create(FiniteTimeAction* action);
    float ease(float t) const override;
    EaseBounceOut* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseBackIn : public ActionEase {
    friend struct Maker;

  public:
    static EaseBackIn* create(FiniteTimeAction* action);
    float ease(float t) const override;
    EaseBackIn* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseBackOut : public ActionEase {
    friend struct Maker;

  public:
    static EaseBackOut* create(FiniteTimeAction* action);
    float ease(float t) const override;
    EaseBackOut* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseBackInOut : public ActionEase {
    friend struct Maker;

  public:
    static EaseBackInOut* create(FiniteTimeAction* action);
    float ease(float t) const override;
    EaseBackInOut* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

} // namespace eng

#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace eng {

// Runs an action over and over until it is stopped; never done (its step
// never sets done_). Each pass
// starts with the time the last one left over. A zero-length action makes
// one pass per step (a call-back runs once a frame), never a busy loop.
// duration() is that of one pass.
class RepeatForever : public ActionInterval {
    friend struct Maker;

  public:
    // A null action repeats nothing (forever).
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    RepeatForever* clone() const override;
    void addFootprint(Footprint& f) const override;

    FiniteTimeAction* inner() const { return inner_.get(); }

  protected:
    explicit RepeatForever(FiniteTimeAction* action);

  private:
    bool interrupted(unsigned run) const { return !target_ || run != runs_; }

    RefPtr<FiniteTimeAction> inner_;
    unsigned runs_ = 0; // bumped per start: a call-back may restart us mid-step
};

} // namespace eng

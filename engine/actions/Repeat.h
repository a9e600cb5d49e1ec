#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace eng {

// Runs an action `times` times back to back, restarting it with the time
// left over by the previous pass (so no frame's time is lost between passes).
class Repeat : public ActionInterval {
    friend struct Maker;

  public:
    // A null action repeats nothing; times 0 ends at the first step.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    void addFootprint(Footprint& f) const override;

    FiniteTimeAction* inner() const { return inner_.get(); }
    unsigned times() const { return times_; }

  protected:
    Repeat(FiniteTimeAction* action, unsigned times);

  private:
    bool interrupted(unsigned run) const { return !target_ || run != runs_; }

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned passes_ = 0; // finished passes this run
    unsigned runs_ = 0;   // bumped per start: a call-back may restart us mid-step
};

} // namespace eng

#pragma once
// Runs actions one after another. The time a step leaves over when one
// action ends goes to the next, so an instant call-back after a 0.5 s move
// runs in the very frame the move ends:
//
//   frame   move (0.5 s)      call-back
//   1..29   t < 1             -
//   30      t = 1, rest 0     runs (stepped with the rest, 0 s)
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace eng {

class Sequence : public ActionInterval {
    friend struct Maker;

  public:
    // Null entries are skipped; an empty sequence ends at its first step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // For a sequence inside an ease: shows the state at progress t of the
    // whole, finishing the actions before it and rewinding those after it.
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    void addFootprint(Footprint& f) const override;

    std::size_t count() const { return actions_.size(); }

  protected:
    Sequence() = default;

  private:
    void add(FiniteTimeAction* a);
    void startUpTo(std::size_t i);
    bool interrupted(unsigned run) const { return !target_ || run != runs_; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0; // the action now running
    std::size_t started_ = 0; // actions [0, started_) have been started this run
    unsigned runs_ = 0;       // bumped per start: a call-back may restart us mid-step
};

} // namespace eng

#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace eng {

// Runs actions side by side, all started together. Lasts as long as the
// longest; done when every one is done.
class Spawn : public ActionInterval {
    friend struct Maker;

  public:
    // Null entries are skipped; an empty spawn ends at its first step.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    // For a spawn inside an ease: each action at its share of the time.
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    void addFootprint(Footprint& f) const override;

    std::size_t count() const { return actions_.size(); }

  protected:
    Spawn() = default;

  private:
    void add(FiniteTimeAction* a);
    bool interrupted(unsigned run) const { return !target_ || run != runs_; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    unsigned runs_ = 0; // bumped per start: a call-back may restart us mid-step
};

} // namespace eng

#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Does nothing for a while (seconds); the usual gap inside a sequence.
class DelayTime : public ActionInterval {
    friend struct Maker;

  public:
    static DelayTime* create(double duration);
    DelayTime* clone() const override;

  protected:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
};

} // namespace eng

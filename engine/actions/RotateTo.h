#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Turns the target to an angle (degrees, clockwise) the short way round, like
// a dial: the start is taken modulo 360 and the turn is at most 180 degrees
// either way, so the final rotation may differ from the asked one by a whole
// turn.
class RotateTo : public ActionInterval {
    friend struct Maker;

  public:
    static RotateTo* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  protected:
    RotateTo(double duration, float degrees) : ActionInterval(duration), to_(degrees) {}

  private:
    float to_;
    float from_ = 0.f;
    float diff_ = 0.f;
};

} // namespace eng

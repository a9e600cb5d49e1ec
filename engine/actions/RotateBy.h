#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Turns the target by an angle (degrees, clockwise; negative turns back).
class RotateBy : public ActionInterval {
    friend struct Maker;

  public:
    static RotateBy* create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

  protected:
    RotateBy(double duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

  private:
    float angle_;
    float from_ = 0.f;
};

} // namespace eng

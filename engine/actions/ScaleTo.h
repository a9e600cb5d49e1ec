#pragma once
#include "engine/actions/Action.h"

namespace eng {

// Scales the target to the given factors from its scale at the start.
class ScaleTo : public ActionInterval {
    friend struct Maker;

  public:
    static ScaleTo* create(double duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}

  private:
    float toX_, toY_;
    float fromX_ = 1.f, fromY_ = 1.f;
};

} // namespace eng

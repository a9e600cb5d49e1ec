#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

// Moves the target in a straight line to a point of its parent's space
// (design points), from wherever it is when the action starts.
class MoveTo : public ActionInterval {
    friend struct Maker;

  public:
    static MoveTo* create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

  protected:
    MoveTo(double duration, Vec2 to) : ActionInterval(duration), to_(to) {}

  private:
    Vec2 to_;
    Vec2 from_;
};

} // namespace eng

#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

// Moves the target by an offset (design points) from where it starts.
class MoveBy : public ActionInterval {
    friend struct Maker;

  public:
    static MoveBy* create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

  protected:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

  private:
    // What each step reads first, next to the base's fields.
    Vec2 from_;
    Vec2 to_;
    Vec2 delta_;
};

} // namespace eng

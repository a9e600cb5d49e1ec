#include "engine/actions/CallFunc.h"

#include "engine/core/Make.h"

namespace eng {

CallFunc* CallFunc::create(Function f) {
    return make<CallFunc>(std::move(f));
}

void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    fired_ = false;
}

void CallFunc::update(float) {
    if (fired_ || !fn_) return;
    fired_ = true;
    // Called in place: whoever runs us (the action manager, a sequence)
    // holds us until the frame's pass is over, so fn_ outlives the call.
    fn_();
}

CallFunc* CallFunc::clone() const {
    CallFunc* c = create(fn_);
    c->holder_ = holder_;
    return c;
}

} // namespace eng

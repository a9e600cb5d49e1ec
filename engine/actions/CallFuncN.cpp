/*
 * Calls a stored function with the target node, at most once per start.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/core/Make.h"

namespace eng {

CallFuncN* CallFuncN::create(Function f) {
    return make<CallFuncN>(std::move(f));
}

void CallFuncN::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    fired_ = false;
}

void CallFuncN::update(float) {
    if (fired_ || !fn_ || !target_) return;
    fired_ = true;
    fn_(target_);
}

CallFuncN* CallFuncN::clone() const {
    CallFuncN* c = create(fn_);
    // The copied function may capture this object as a raw pointer, so the clone must hold it too.
    c->holder_ = holder_;
    return c;
}

} // namespace eng

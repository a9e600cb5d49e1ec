#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(double duration) {
    auto* a = new DelayTime(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

} // namespace eng

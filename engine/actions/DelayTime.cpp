/*
 * Lets a set number of seconds pass; a clone gets the same duration.
 */
#include "engine/actions/DelayTime.h"

#include "engine/core/Make.h"

namespace eng {

DelayTime* DelayTime::create(double duration) {
    return make<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

} // namespace eng

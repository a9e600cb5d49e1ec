/*
 * A FadeTo bound for 0, so a clone needs only the duration.
 */
#include "engine/actions/FadeOut.h"

#include "engine/core/Make.h"

namespace eng {

FadeOut* FadeOut::create(double duration) {
    return make<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

} // namespace eng

/*
 * A FadeTo bound for 255, so a clone needs only the duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/core/Make.h"

namespace eng {

FadeIn* FadeIn::create(double duration) {
    return make<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

} // namespace eng

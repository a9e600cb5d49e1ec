#include "engine/actions/FadeIn.h"

namespace eng {

FadeIn* FadeIn::create(double duration) {
    auto* a = new FadeIn(duration);
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

} // namespace eng

#include "engine/actions/FadeOut.h"

namespace eng {

FadeOut* FadeOut::create(double duration) {
    auto* a = new FadeOut(duration);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

} // namespace eng

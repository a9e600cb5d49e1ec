#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target to fully transparent from its opacity at the start.
class FadeOut : public FadeTo {
    friend struct Maker;

  public:
    static FadeOut* create(double duration);
    FadeOut* clone() const override;

  protected:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

} // namespace eng

#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

// Fades the target to fully opaque from its opacity at the start; set the
// opacity to 0 first for a fade from nothing.
class FadeIn : public FadeTo {
    friend struct Maker;

  public:
    static FadeIn* create(double duration);
    FadeIn* clone() const override;

  protected:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

} // namespace eng

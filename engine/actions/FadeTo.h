#pragma once
#include "engine/actions/Action.h"

#include <cstdint>

namespace eng {

// Fades the target's opacity (0 transparent .. 255 opaque) from its value at
// the start to the given one.
class FadeTo : public ActionInterval {
    friend struct Maker;

  public:
    static FadeTo* create(double duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

  private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

} // namespace eng

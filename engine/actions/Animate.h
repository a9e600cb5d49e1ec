#pragma once
#include "engine/actions/Action.h"

#include <string>
#include <vector>

namespace eng {

class Sprite;

// Flips a sprite through images, `delay` seconds each (duration = n * delay).
// Frame i shows for t in [i/n, (i+1)/n); the last frame stays at t = 1. On a
// target that is not a sprite it does nothing but take its time.
class Animate : public ActionInterval {
    friend struct Maker;

  public:
    static Animate* create(std::vector<std::string> frames, double delay);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;

    const std::vector<std::string>& frames() const { return frames_; }

  protected:
    Animate(std::vector<std::string> frames, double delay);

  private:
    std::vector<std::string> frames_;
    double delay_;
    Sprite* sprite_ = nullptr; // the target, when it is a sprite
    int shown_ = -1;           // frame last set, so steps within it do no work
};

} // namespace eng

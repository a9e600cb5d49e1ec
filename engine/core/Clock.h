#pragma once
// Wall-clock time as the game may read it (to seed the platform generator).
// Hosts pick the implementation: the runner fixes it, the player reads time.
#include <cstdint>

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual std::int64_t nowSeconds() const = 0;
};

class SystemClock final : public Clock {
  public:
    std::int64_t nowSeconds() const override;
};

class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::int64_t t) : t_(t) {}
    std::int64_t nowSeconds() const override { return t_; }

  private:
    std::int64_t t_;
};

} // namespace eng

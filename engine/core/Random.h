#pragma once
// Deterministic random sources. Both are seedable so a scripted run replays
// exactly; neither reads global state. Each may be watched: `onDraw` sees
// every value handed out (the runner's trace of draws); unset, it costs one
// test per draw. Seeding draws nothing.
#include <cstdint>
#include <functional>

namespace eng {

// The engine's uniform source of unsigned 32-bit integers (PCG32).
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }
    std::uint32_t next();
    // Uniform float in [-1, 1], used by effects that need noise.
    float minusOneToOne() { return static_cast<float>(next() >> 8) / 8388607.5f - 1.f; }

    std::function<void(std::uint32_t value)> onDraw;

  private:
    void seed_(std::uint64_t s);
    std::uint32_t step();
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

// The platform's classic seed-then-draw generator: values 0..2^31-1, the
// sequence fixed by the last seed. Games seed it from the clock.
class PlatformRandom {
  public:
    void seed(std::uint32_t s) { state_ = s; }
    std::int32_t next();

    std::function<void(std::int32_t value)> onDraw;

  private:
    std::uint32_t state_ = 1;
};

} // namespace eng

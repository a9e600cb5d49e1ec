#pragma once
// The soak's own random source (splitmix64): the same seed gives the same
// sessions whatever the compiler or standard library, so a seed printed by
// one build names the same sessions in every other.
#include <cstdint>

namespace chores::soak {

class SoakRandom {
  public:
    explicit SoakRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // [0, 1), 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double in(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }

  private:
    std::uint64_t state_;
};

// One well-mixed seed from a run's seed and a session's place in it.
inline std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
    SoakRandom r(a ^ (b * 0xD1B54A32D192ED03ull));
    r.next();
    return r.next();
}

} // namespace chores::soak

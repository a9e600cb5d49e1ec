/*
 * Advances two integer generators whose next() stores the new state before telling onDraw; seeding
 * calls step() directly, so onDraw hears nothing.
 */
#include "engine/core/Random.h"

namespace eng {

void Random::seed_(std::uint64_t s) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (s << 1u) | 1u;
    step();
    state_ += 0x853c49e6748fea9bULL ^ s;
    step();
}

std::uint32_t Random::next() {
    const std::uint32_t value = step();
    if (onDraw) onDraw(value);
    return value;
}

std::uint32_t Random::step() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t PlatformRandom::next() {
    // Park-Miller "minimal standard" generator; a zero seed is mapped to 1.
    std::uint64_t s = state_ == 0 ? 1u : state_;
    s = (s * 48271u) % 2147483647u;
    state_ = static_cast<std::uint32_t>(s);
    const auto value = static_cast<std::int32_t>(s);
    if (onDraw) onDraw(value);
    return value;
}

} // namespace eng

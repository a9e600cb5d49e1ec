/*
 * Reads wall-clock time through std::time, whose failure value of -1 passes through.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace eng {
std::int64_t SystemClock::nowSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}
} // namespace eng

#pragma once
// Shrinks a failing script while it keeps failing the same way: first the
// shortest failing start of it, then chunks dropped (halves, quarters, ...
// single lines), then waits and frame counts halved. Every candidate is a
// run of the runner, so the work stops at a deadline with the best so far.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace chores::soak {

using StillFails = std::function<bool(const std::vector<std::string>& lines)>;

struct Reduction {
    std::vector<std::string> lines;
    int trials = 0;        // candidates run
    bool finished = false; // false: the deadline cut it short
};

// `lines` must fail; the result fails the same way (by `stillFails`).
Reduction reduceScript(std::vector<std::string> lines, const StillFails& stillFails,
                       std::chrono::steady_clock::time_point deadline);

} // namespace chores::soak

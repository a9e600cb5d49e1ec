/*
 * Shrinks a script by trial: a candidate replaces the current lines only when the caller's
 * predicate says it still fails. reduceScript makes one Reducer per call, whose passes edit the
 * same vector in turn, so each starts from what the last one kept. They all test through fails,
 * which counts the trials and watches the deadline.
 */
#include "tests/soak/ScriptReducer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace chores::soak {

namespace {

// `line` with its frame count or seconds halved, or nothing when it has
// none left to halve. Frames and seconds are the last word of the line.
std::optional<std::string> halved(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return std::nullopt;
    const std::string& cmd = words.front();
    if (cmd == "frames" && words.size() == 2) {
        const long n = std::strtol(words[1].c_str(), nullptr, 10);
        if (n <= 0) return std::nullopt;
        return "frames " + std::to_string(n / 2);
    }
    // The last word is halved and written with three significant digits: "wait 0.02" becomes "wait
    // 0.01", which is under 1/60 and is not halved again.
    if ((cmd == "wait" && words.size() == 2) || (cmd == "drag" && words.size() == 6)) {
        const double s = std::strtod(words.back().c_str(), nullptr);
        if (s < 1.0 / 60) return std::nullopt; // already less than a frame
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", s / 2);
        words.back() = buf;
        std::string out;
        for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
        return out;
    }
    return std::nullopt;
}

class Reducer {
  public:
    Reducer(const StillFails& stillFails, std::chrono::steady_clock::time_point deadline)
        : stillFails_(stillFails), deadline_(deadline) {}

    Reduction run(std::vector<std::string> lines) {
        shortestStart(lines);
        dropChunks(lines);
        halveNumbers(lines);
        return {std::move(lines), trials_, !outOfTime_};
    }

  private:
    // Past the deadline every candidate counts as passing without being run, so the callers keep
    // the last lines known to fail. The flag latches, and the passes read it to stop early.
    bool fails(const std::vector<std::string>& candidate) {
        if (outOfTime_ || std::chrono::steady_clock::now() > deadline_) {
            outOfTime_ = true;
            return false;
        }
        ++trials_;
        return stillFails_(candidate);
    }

    // What comes after the failure cannot matter to it: binary search for
    // the shortest failing start (the whole script is known to fail).
    void shortestStart(std::vector<std::string>& lines) {
        // `failing` is a length known to fail, `passes` one that did not (0 is untested at first).
        // With 8 lines that need the first 5, the lengths tried are 4, 6 and 5.
        std::size_t passes = 0, failing = lines.size();
        while (failing - passes > 1) {
            const std::size_t mid = passes + (failing - passes) / 2;
            if (fails({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(mid)}))
                failing = mid;
            else
                passes = mid;
        }
        // The loop never tries length 0, since `mid` is at least 1.
        if (failing > 0 && passes == 0 && fails({})) failing = 0; // the start-up alone fails
        lines.resize(failing);
    }

    // Chunks of halving size, then single lines until none can go.
    void dropChunks(std::vector<std::string>& lines) {
        bool changed = true;
        // Ten lines give chunks of 5, 2 and 1. Halving 1 gives 0, which repeats the single-line
        // pass for as long as the previous one removed something.
        for (std::size_t chunk = std::max<std::size_t>(lines.size() / 2, 1); !outOfTime_; chunk /= 2) {
            if (chunk == 0) {
                if (!changed) break;
                chunk = 1;
            }
            changed = false;
            for (std::size_t i = 0; i < lines.size() && !outOfTime_;) {
                std::vector<std::string> candidate(lines.begin(),
                                                   lines.begin() + static_cast<std::ptrdiff_t>(i));
                const std::size_t end = std::min(lines.size(), i + chunk);
                candidate.insert(candidate.end(), lines.begin() + static_cast<std::ptrdiff_t>(end),
                                 lines.end());
                // After a removal `i` stays put, because the lines that followed have moved down
                // to it.
                if (fails(candidate)) {
                    lines = std::move(candidate);
                    changed = true;
                } else {
                    i += chunk;
                }
            }
        }
    }

    void halveNumbers(std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size() && !outOfTime_; ++i) {
            // Each accepted halving is halved again. The first refusal ends the line: if 30 frames
            // fail at 15 but not at 7, 15 stays.
            while (auto smaller = halved(lines[i])) {
                std::vector<std::string> candidate = lines;
                candidate[i] = *smaller;
                if (!fails(candidate)) break;
                lines = std::move(candidate);
            }
        }
    }

    // Held by reference, so the predicate must outlive the Reducer.
    const StillFails& stillFails_;
    std::chrono::steady_clock::time_point deadline_;
    int trials_ = 0;
    bool outOfTime_ = false;
};

} // namespace

Reduction reduceScript(std::vector<std::string> lines, const StillFails& stillFails,
                       std::chrono::steady_clock::time_point deadline) {
    return Reducer(stillFails, deadline).run(std::move(lines));
}

} // namespace chores::soak

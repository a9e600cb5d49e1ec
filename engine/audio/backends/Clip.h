#pragma once
// One sound effect, decoded whole. The loader thread writes `samples` once and
// then sets `ready` (release); the audio thread reads `samples` only after it
// saw `ready` (acquire), so the two never touch the vector at the same time.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct Clip {
    std::string path;
    std::vector<float> samples; // interleaved stereo at Decoder::kRate
    std::atomic<bool> ready{false};

    size_t frames() const { return samples.size() / 2; }
};

} // namespace eng

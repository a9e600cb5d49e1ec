#pragma once
// One sound effect, decoded whole. The loader thread writes `samples` and
// `channels` once and then sets `ready` (release); the audio thread reads
// them only after it saw `ready` (acquire), so the two never touch them at
// the same time.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct Clip {
    std::string path;
    // At Decoder::kRate: one sample a frame when `channels` is 1 (both
    // sides alike), else interleaved left and right.
    std::vector<float> samples;
    int channels = 2;
    std::atomic<bool> ready{false};

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

} // namespace eng

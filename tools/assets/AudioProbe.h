#pragma once
// Opens a sound file with FFmpeg and decodes it, to tell whether it plays,
// for how long, and (for the pack's loudness check) what it sounds like.
// The container is recognised by content, as the game's decoder does.
#include "tools/assets/WavFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

class AudioProbe {
  public:
    struct Result {
        bool ok = false;         // at least one frame decoded
        std::string error;       // why not, when !ok
        std::int64_t frames = 0; // decoded sample frames
        int rate = 0;            // frames per second of the decoded stream
        double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
    };
    // Decodes the first frame only (`whole` false) or the whole stream.
    static Result decode(const std::string& path, bool whole);
    // The whole stream as mono samples (channels averaged) at its own
    // rate; nothing when it does not decode to the end.
    static std::optional<PcmClip> samples(const std::string& path);
};

} // namespace tools

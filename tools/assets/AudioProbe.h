#pragma once
// Opens a sound file with FFmpeg and decodes it, to tell whether it plays
// and for how long. The container is recognised by content, as the game's
// decoder does.
#include <cstdint>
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
};

} // namespace tools

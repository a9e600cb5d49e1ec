#pragma once
// Reads the 16-bit PCM WAV files that espeak-ng writes.
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct PcmClip {
    std::vector<float> mono; // -1..1; stereo files are mixed down
    int rate = 0;            // frames per second
};

class WavFile {
  public:
    // Nothing when the file is missing, not a 16-bit PCM WAV, or empty.
    static std::optional<PcmClip> read(const std::string& path);
    static std::optional<PcmClip> parse(const std::string& bytes);
};

} // namespace tools

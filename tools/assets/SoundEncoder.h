#pragma once
// Writes a sound file in the format its name says, with FFmpeg's own
// encoders and muxers, so the pack's sounds take the same decoding path as
// real art: ".m4a" is AAC in an MP4 (M4A) container, ".mp3" is MP3,
// ".wav" is 16-bit PCM.
#include <string>
#include <vector>

namespace tools {

class SoundEncoder {
  public:
    // True when the file name has an extension we can write and this
    // FFmpeg build has the encoder for it.
    static bool canWrite(const std::string& path);
    // Encodes mono samples (-1..1) at `rate` frames per second into `path`
    // as 44100 Hz mono, replacing any file there. Returns empty on
    // success, else what went wrong (the file is then removed).
    static std::string write(const std::string& path, const std::vector<float>& mono, int rate);
};

} // namespace tools

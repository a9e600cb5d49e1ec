#pragma once
// Turns one sound file into the mixer's format: interleaved stereo float
// samples at 44100 Hz, nominally in -1..1. The container is recognised by its
// bytes, never by its file name, so an ".m4a" that really holds MP3 still
// plays. Anything that cannot be opened or decoded reads as zero frames; a
// file damaged part-way yields what decoded before the damage.
//
// Not thread-safe: one decoder belongs to one thread at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Decoder {
  public:
    static constexpr int kRate = 44100; // frames per second
    static constexpr int kChannels = 2; // left, right; mono sources go to both at full level
    static constexpr size_t kUnlimited = static_cast<size_t>(-1);

    explicit Decoder(const std::string& path);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // True when the file was recognised and has an audio stream we can decode.
    bool ok() const;

    // Appends up to `maxFrames` frames to `out` and returns how many it
    // appended. Fewer than asked means the stream has ended; every later
    // call returns 0.
    size_t read(std::vector<float>& out, size_t maxFrames);

    // The whole file, cut at `maxFrames` frames; empty when it does not decode.
    static std::vector<float> decodeFile(const std::string& path, size_t maxFrames = kUnlimited);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace eng

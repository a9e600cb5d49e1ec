#pragma once
// Writes sound files for the audio tests with FFmpeg's own encoders and
// muxers, so every fixture is made at test time and nothing binary is kept
// in the repository.
#include <string>
#include <vector>

namespace eng::test {

struct SoundFormat {
    const char* muxer; // FFmpeg muxer: "ipod" (.m4a), "mp3", "wav", "ogg"
    const char* codec; // FFmpeg encoder: "aac", "libmp3lame", "pcm_s16le", "libvorbis"
    int rate;          // frames per second
    int channels;      // 1 or 2
};

// True when this FFmpeg build has the encoder.
bool hasEncoder(const char* codec);

// Encodes `samples` (interleaved, `format.channels` per frame, -1..1) into
// `path`. Returns an empty string on success, else what went wrong.
std::string writeSound(const std::string& path, const SoundFormat& format, const std::vector<float>& samples);

// A sine of `hz` at `amplitude`, the same on every channel.
std::vector<float> tone(double seconds, int rate, int channels, float amplitude, float hz = 440.f);

} // namespace eng::test

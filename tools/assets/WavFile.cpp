/*
 * Reads 16-bit PCM WAV data into mono floats. The file is loaded whole, then its chunks are walked
 * in order: the format chunk sets the layout, the data chunk is decoded and ends the walk, and
 * others are stepped over. Anything that does not fit gives no clip.
 */
#include "tools/assets/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tools {

namespace {
std::uint32_t le32(const std::string& b, std::size_t at) {
    // The caller must make sure four bytes are there. Going through unsigned char stops bytes from
    // 0x80 up from spreading their sign: 44 AC 00 00 in hex reads as 44100.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
} // namespace

std::optional<PcmClip> WavFile::parse(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        std::size_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // A writer that streamed its output may leave the size unset:
        // the data then runs to the end of the file.
        if (size > b.size() - body) size = b.size() - body;
        if (id == "fmt " && size >= 16) {
            format = le16(b, body);
            channels = le16(b, body + 2);
            rate = static_cast<int>(le32(b, body + 4));
            bits = le16(b, body + 14);
        } else if (id == "data") {
            // Format 1 is plain PCM. The values start at 0, so a data chunk that comes before the
            // format chunk is refused here as well.
            if (format != 1 || bits != 16 || channels < 1 || rate <= 0) return std::nullopt;
            // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
            const std::size_t frames = size / (2u * static_cast<unsigned>(channels));
            if (frames == 0) return std::nullopt;
            PcmClip clip;
            clip.rate = rate;
            clip.mono.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const auto v = static_cast<std::int16_t>(le16(b, body + (i * channels + c) * 2));
                    sum += v / 32768.0f;
                }
                // The mean of the channels, not their sum, keeps the result within -1..1.
                clip.mono[i] = sum / channels;
            }
            return clip;
        }
        // RIFF chunks start at even offsets, so an odd size has a pad byte after it: a body at 20
        // with 5 bytes leads to 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<PcmClip> WavFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes);
}

} // namespace tools

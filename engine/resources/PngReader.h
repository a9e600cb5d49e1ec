#pragma once
// PNG bytes read the way the game reads them: the size from the header
// alone, and the pixels as RGBA8. Both refuse an image the game cannot use
// before anything is allocated for it, and say why for people.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Pixels a side. Our largest picture is the supermarket's background at
// 1024 x 816, and an artist may draw at up to four times our sizes; a header
// promising more is damage, and decoding it would only exhaust memory (one
// 4096 x 4096 image is 64 MiB of RGBA).
inline constexpr int kMaxPngSide = 4096;
// The signature and the IHDR chunk: all readPngHeader needs.
inline constexpr std::size_t kPngHeaderBytes = 8 + 4 + 4 + 13 + 4;

struct PngRead {
    int width = 0, height = 0; // pixels; 0 when the read failed
    std::string problem;       // what is wrong, e.g. "is not a PNG"; empty when good
    bool ok() const { return problem.empty(); }
};

// The size in the header (the first kPngHeaderBytes are enough), checked by
// its CRC and against kMaxPngSide.
PngRead readPngHeader(std::string_view bytes);
// The whole image as RGBA8, row 0 at the top, width*height*4 bytes in
// `rgba` (cleared on failure). The header is checked first, so no header can
// make this allocate more than kMaxPngSide squared.
PngRead decodePngPixels(std::string_view bytes, std::vector<std::uint8_t>& rgba);

// What decodePngPixels tries first: the common file read without libpng,
// several times faster. 8-bit RGBA or RGB, not interlaced, no chunk but the
// image's own and those that change no pixel, every checksum right (each
// chunk's CRC, the stream's Adler-32) and the stream exactly as long as the
// image: such a file has one reading, libpng's too. False, with `rgba`
// empty, for any other bytes; decodePngPixels leaves those to libpng, so
// what it does with an unusual or damaged file, and says about it, stays.
bool decodePlainPng(std::string_view bytes, std::vector<std::uint8_t>& rgba);

// The same as plain answers: false when the bytes are no usable PNG.
bool readPngSize(const std::string& bytes, int& width, int& height);
bool decodePng(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba);

} // namespace eng

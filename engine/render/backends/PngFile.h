#pragma once
// Writing RGBA8 pixels as a PNG file (screenshots), lossless and quick.
//
// Every row is Paeth-filtered and the filtered rows are run-length deflated
// (the fastest of zlib's ways, and on flat art as small as its default
// level; done by our own RunDeflate, to zlib's bytes): a 1024 x 768 picture
// costs milliseconds instead of tens of them.
// The rows are deflated in bands, each band a stream of its own that ends on
// a byte, so the bands can be packed side by side on several threads. The
// bands follow from the picture's height alone and nothing carries from one
// band to the next, so the same pixels always give the same bytes, however
// many threads the machine has and whichever finishes first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The PNG file of a w x h picture: `rgba` holds w*h*4 bytes, the top row
// first. Empty when the sizes do not match or memory runs out.
std::vector<std::uint8_t> encodeRgbaPng(int w, int h, const std::vector<std::uint8_t>& rgba);

// The same from w*h*4 bytes at `rgba` (a frame in memory, packed without a
// copy of it), every alpha byte taken as 255 when `opaque`. Empty when
// `rgba` is null or a side is not positive.
std::vector<std::uint8_t> encodeRgbaPng(int w, int h, const std::uint8_t* rgba, bool opaque);

// The same written to `path`. False when the sizes do not match or the file
// cannot be written (a partial file is removed).
bool writeRgbaPng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);
bool writeRgbaPng(const std::string& path, int w, int h, const std::uint8_t* rgba, bool opaque);

} // namespace eng

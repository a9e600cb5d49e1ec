#pragma once
// A raw deflate stream (RFC 1951) inflated into a buffer of the size it
// must fill, for the art's decoder. zlib copies a repeat byte by byte, and
// our art is mostly long repeats a pixel or a row back; here a repeat goes
// eight bytes at a time. It takes exactly the streams zlib takes, and gives
// the same bytes: what zlib would refuse (a bad block type, code lengths
// that over-fill or leave a code unused, a code no symbol has, a distance
// further back than the output or the window) is refused here too, and so
// is a stream that gives more or fewer bytes than asked or runs past its
// input. Any refusal leaves the caller to zlib, which then says why.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

// Inflates `in` into out[0, size), which must have kInflateSlack bytes
// more that may be written over. `window` is the most bytes a distance may
// reach back (the zlib header's 2^(8 + CINFO)). True when the stream's last
// block ends exactly at `size` bytes, with `used` the input bytes up to the
// byte that holds its end.
inline constexpr std::size_t kInflateSlack = 16;
bool inflateExactly(std::string_view in, std::uint8_t* out, std::size_t size, std::size_t window,
                    std::size_t& used);

} // namespace eng

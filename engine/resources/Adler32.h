#pragma once
// The Adler-32 checksum that closes a zlib stream (RFC 1950), as zlib's
// adler32(adler, p, n) gives it (start from 1), at several times its speed:
// screenshots sum every filtered row they pack, and the art's decoder every
// row it unpacks.
#include <cstddef>
#include <cstdint>

namespace eng {

std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* p, std::size_t n);

} // namespace eng

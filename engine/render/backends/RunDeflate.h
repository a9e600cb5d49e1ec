#pragma once
// The run-length deflate screenshots are packed with, several times faster
// than zlib's and to the same bytes: what zlib 1.2's deflate gives for
// level 1, strategy Z_RLE, memory level 8 and a 32 KiB raw window when a
// band's rows are fed to it one call a row, the last with a sync flush (or
// a finish, for the picture's last band). Pictures written before and after
// are the same files, byte for byte.
//
// How zlib does it, and so do we: a byte that repeats the one before it at
// least three times more becomes a copy from one byte back of up to 258
// bytes, anything else a literal; every 16,383 of those close a block,
// which is stored, or coded with the fixed or its own Huffman codes,
// whichever is shortest by zlib's own reckoning (its trees built exactly as
// zlib builds them). A block is stored only while its bytes are still in
// zlib's 64 KiB window, which slides by 32 KiB as rows are read in: that
// too is followed, row by row.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Appends to `out` the raw deflate stream of the `n` bytes at `data`, read
// in rows of `row` bytes (n a whole number of them), closed by a sync
// flush, or by the final block when `last`.
void runDeflate(const std::uint8_t* data, std::size_t n, std::size_t row, bool last,
                std::vector<std::uint8_t>& out);

} // namespace eng

// The screenshots' run-length deflate against zlib's, byte for byte: rows
// of every kind (noise, runs, runs across rows, filtered screenshots, runs
// cut at 258 and at the end), bands from one row to well past zlib's 64 KiB
// window (which slides as they are read), blocks cut at 16,383 symbols,
// stored blocks of incompressible rows, and both endings (sync flush, last
// block). A stream differing by one bit would change every picture's file.
#include "engine/render/backends/RunDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What zlib gives for `data` fed a row at a time, as screenshots used to
// be packed: level 1, runs only, memory level 8, a raw 32 KiB window.
Bytes zlibRuns(const Bytes& data, std::size_t row, bool last) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) return {};
    Bytes out(64);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    for (std::size_t at = 0; at < data.size(); at += row) {
        const bool end = at + row >= data.size();
        const int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = const_cast<Bytef*>(data.data() + at);
        z.avail_in = static_cast<uInt>(row);
        for (;;) {
            if (z.avail_out == 0) {
                const std::size_t used = out.size();
                out.resize(used * 2);
                z.next_out = out.data() + used;
                z.avail_out = static_cast<uInt>(out.size() - used);
            }
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) return {};
            if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) break;
        }
    }
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// `rows` rows of `row` bytes of one kind.
Bytes rowsOf(int kind, std::size_t row, std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(row * rows);
    switch (kind) {
    case 0: // noise: literals, and stored blocks
        for (std::uint8_t& v : b) v = static_cast<std::uint8_t>(random());
        break;
    case 1: // runs of every length, across rows too
        for (std::size_t i = 0; i < b.size();) {
            const std::size_t n = std::min<std::size_t>(b.size() - i, 1 + random() % 700);
            std::fill(b.begin() + static_cast<std::ptrdiff_t>(i),
                      b.begin() + static_cast<std::ptrdiff_t>(i + n),
                      static_cast<std::uint8_t>(random() % 4));
            i += n;
        }
        break;
    case 2: // a filtered screenshot: mostly zeros, edges and texture
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = i % row == 0 ? 4 : random() % 9 == 0 ? static_cast<std::uint8_t>(random()) : 0;
        break;
    case 3: // short runs among literals: many symbols to a block
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = random() % 3 == 0 ? static_cast<std::uint8_t>(random()) : b[i > 0 ? i - 1 : 0];
        break;
    default: // one value throughout, and noise at the end
        std::fill(b.begin(), b.end(), std::uint8_t{7});
        for (std::size_t i = b.size() - std::min<std::size_t>(b.size(), 300); i < b.size(); ++i)
            b[i] = static_cast<std::uint8_t>(random());
        break;
    }
    return b;
}

TEST(RunDeflate, EveryBandIsZlibsStreamByteForByte) {
    struct Band {
        std::size_t row, rows;
    };
    // From one row of one byte to bands past the window many times over,
    // rows of a 1024-pixel picture among them.
    const Band bands[] = {{1, 1}, {5, 1}, {3, 7}, {4097, 1}, {4097, 48}, {8193, 72}, {301, 250}, {70000, 3}};
    int streams = 0;
    for (const Band& band : bands)
        for (int kind = 0; kind < 5; ++kind)
            for (bool last : {false, true}) {
                SCOPED_TRACE(std::to_string(band.rows) + " rows of " + std::to_string(band.row) + ", kind " +
                             std::to_string(kind) + (last ? ", last" : ""));
                const Bytes data = rowsOf(kind, band.row, band.rows, static_cast<unsigned>(band.row + kind));
                const Bytes want = zlibRuns(data, band.row, last);
                ASSERT_FALSE(want.empty());
                Bytes got = {0xAB}; // appended to what is there
                runDeflate(data.data(), data.size(), band.row, last, got);
                ASSERT_EQ(got.size(), want.size() + 1);
                EXPECT_EQ(got.front(), 0xAB);
                ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin() + 1)) << "the streams differ";
                ++streams;
            }
    EXPECT_EQ(streams, 8 * 5 * 2);
}

} // namespace
} // namespace eng

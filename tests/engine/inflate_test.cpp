// The art decoder's own inflate against zlib's: every stream zlib writes
// (each level and strategy, small and large windows, stored, fixed and
// dynamic blocks, repeats from one byte to a window back) comes back as
// zlib reads it, and of thousands of damaged streams it takes exactly those
// zlib takes, to the same bytes.
#include "engine/resources/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What deflate makes of `data` as a raw stream.
std::string deflated(const Bytes& data, int level, int strategy, int windowBits, int memLevel) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -windowBits, memLevel, strategy) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return r == Z_STREAM_END ? out : std::string();
}

// zlib's reading of a raw stream that must give `size` bytes: the bytes
// and the input used, or nothing when it refuses or gives another size.
struct Read {
    bool ok = false;
    Bytes bytes;
    std::size_t used = 0;
};

Read zlibRead(const std::string& in, std::size_t size) {
    Read r;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return r;
    Bytes out(size + 1);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    r.ok = status == Z_STREAM_END && z.total_out == size;
    r.used = z.total_in;
    out.resize(size);
    r.bytes = std::move(out);
    inflateEnd(&z);
    return r;
}

Read ourRead(const std::string& in, std::size_t size) {
    Read r;
    Bytes out(size + kInflateSlack);
    r.ok = inflateExactly(in, out.data(), size, 32768, r.used);
    out.resize(size);
    r.bytes = std::move(out);
    return r;
}

// Data of one kind: noise, one byte over and over, pixels repeating at a
// period, phrases coming back from far off, and a mix.
Bytes dataOf(int kind, std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b;
    const std::string phrases[] = {"the trolley ", "a basket of fruit ", "ten coins ", "stamped "};
    while (b.size() < n) {
        switch (kind) {
        case 0:
            b.push_back(static_cast<std::uint8_t>(random()));
            break;
        case 1:
            b.insert(b.end(), 1 + random() % 600, static_cast<std::uint8_t>(random() % 3));
            break;
        case 2: {
            const std::size_t period = 2 + random() % 9, times = 1 + random() % 80;
            Bytes unit(period);
            for (std::uint8_t& u : unit) u = static_cast<std::uint8_t>(random());
            for (std::size_t t = 0; t < times; ++t) b.insert(b.end(), unit.begin(), unit.end());
            break;
        }
        case 3: {
            const std::string& s = phrases[random() % 4];
            b.insert(b.end(), s.begin(), s.end());
            if (random() % 7 == 0) b.push_back(static_cast<std::uint8_t>(random()));
            break;
        }
        default:
            b.push_back(static_cast<std::uint8_t>(random() % 4 ? b.size() % 251 : random()));
            break;
        }
    }
    b.resize(n);
    return b;
}

TEST(Inflate, EveryStreamZlibWritesComesBackAsZlibReadsIt) {
    struct Setting {
        int level, strategy, windowBits, memLevel;
    };
    const Setting settings[] = {
        {6, Z_DEFAULT_STRATEGY, 15, 8},
        {1, Z_DEFAULT_STRATEGY, 15, 8},
        {9, Z_DEFAULT_STRATEGY, 15, 9},
        {1, Z_RLE, 15, 8},
        {6, Z_FIXED, 15, 8},
        {6, Z_HUFFMAN_ONLY, 15, 8},
        {6, Z_FILTERED, 15, 8},
        {0, Z_DEFAULT_STRATEGY, 15, 8},
        {9, Z_DEFAULT_STRATEGY, 9, 1},
    };
    int streams = 0;
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, std::size_t{300}, std::size_t{70000}, std::size_t{400000}})
        for (int kind = 0; kind < 5; ++kind) {
            const Bytes data = dataOf(kind, n, static_cast<unsigned>(n) + static_cast<unsigned>(kind));
            for (const Setting& s : settings) {
                SCOPED_TRACE(std::to_string(n) + " bytes of kind " + std::to_string(kind) + ", level " +
                             std::to_string(s.level) + ", strategy " + std::to_string(s.strategy));
                const std::string stream = deflated(data, s.level, s.strategy, s.windowBits, s.memLevel);
                ASSERT_FALSE(stream.empty());
                const Read ours = ourRead(stream, n);
                ASSERT_TRUE(ours.ok);
                EXPECT_TRUE(ours.bytes == data);
                EXPECT_EQ(ours.used, stream.size());
                // A byte more or less than the stream holds is refused.
                EXPECT_FALSE(ourRead(stream, n + 1).ok);
                if (n > 0) {
                    EXPECT_FALSE(ourRead(stream, n - 1).ok);
                }
                ++streams;
            }
        }
    EXPECT_EQ(streams, 5 * 5 * 9);
}

TEST(Inflate, OfDamagedStreamsItTakesWhatZlibTakes) {
    std::mt19937 random(17);
    int taken = 0, refused = 0;
    for (int base = 0; base < 12; ++base) {
        const Bytes data =
            dataOf(base % 5, 200 + static_cast<std::size_t>(base) * 150, static_cast<unsigned>(base));
        const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_RLE, Z_HUFFMAN_ONLY};
        const std::string stream = deflated(data, base % 3 == 2 ? 0 : 6, strategies[base % 4], 15, 8);
        ASSERT_FALSE(stream.empty());
        for (int variant = 0; variant < 1500; ++variant) {
            std::string bad = stream;
            switch (variant % 3) {
            case 0: // a bit or three flipped
                for (int k = 0; k < 1 + variant % 5 / 2; ++k)
                    bad[random() % bad.size()] ^= static_cast<char>(1 << (random() % 8));
                break;
            case 1: // cut short
                bad.resize(random() % bad.size());
                break;
            default: // a byte replaced, and more after the end
                bad[random() % bad.size()] = static_cast<char>(random());
                bad += std::string(random() % 3, '\x5a');
                break;
            }
            for (std::size_t size : {data.size(), data.size() + 1 + random() % 40}) {
                const Read ours = ourRead(bad, size), theirs = zlibRead(bad, size);
                ASSERT_EQ(ours.ok, theirs.ok)
                    << "base " << base << ", variant " << variant << ", " << size << " bytes";
                if (!ours.ok) {
                    ++refused;
                    continue;
                }
                ++taken;
                ASSERT_TRUE(ours.bytes == theirs.bytes) << "base " << base << ", variant " << variant;
                ASSERT_EQ(ours.used, theirs.used);
            }
        }
    }
    // Both sides of the line are reached often.
    EXPECT_GT(taken, 500);
    EXPECT_GT(refused, 5000);
}

} // namespace
} // namespace eng

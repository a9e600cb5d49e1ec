#include "engine/resources/Inflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace eng {

namespace {

constexpr int kMaxBits = 15;
// Codes up to this long are found in one look; longer ones (rare) are
// worked out bit by bit from the canonical code.
constexpr int kFastBits = 10;

// Length symbols 257..285 and distance codes 0..29: the base and how many
// extra bits follow.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code length code's lengths come in.
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// The stream's bits, first bit lowest. Past the end of the input it reads
// zeros and counts on: a stream that needed them ran past its input.
class Bits {
  public:
    explicit Bits(std::string_view in)
        : in_(reinterpret_cast<const unsigned char*>(in.data())), size_(in.size()) {}

    // At least 56 bits held.
    void refill() {
        if (at_ + 8 <= size_) {
            std::uint64_t v;
            std::memcpy(&v, in_ + at_, 8);
            if constexpr (std::endian::native == std::endian::big) {
                std::uint64_t le = 0;
                for (int i = 0; i < 8; ++i)
                    le |= std::uint64_t{in_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
                v = le;
            }
            // The bits above those counted are the stream's next ones, so
            // loading them again later changes nothing.
            hold_ |= v << count_;
            at_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        for (; count_ <= 56; count_ += 8, ++at_)
            if (at_ < size_) hold_ |= std::uint64_t{in_[at_]} << count_;
    }
    std::uint64_t peek() const { return hold_; }
    void drop(int n) {
        hold_ >>= n;
        count_ -= n;
    }
    unsigned take(int n) {
        const auto v = static_cast<unsigned>(hold_ & ((std::uint64_t{1} << n) - 1));
        drop(n);
        return v;
    }
    // Bits read so far.
    std::uint64_t used() const { return std::uint64_t{at_} * 8 - static_cast<std::uint64_t>(count_); }
    bool overran() const { return used() > std::uint64_t{size_} * 8; }
    // On to the next byte boundary, the bit buffer emptied: the byte there.
    std::size_t align() {
        const std::size_t byte = static_cast<std::size_t>((used() + 7) / 8);
        at_ = byte;
        hold_ = 0;
        count_ = 0;
        return byte;
    }
    void skipTo(std::size_t byte) { at_ = byte; }
    const unsigned char* bytes() const { return in_; }
    std::size_t size() const { return size_; }

  private:
    const unsigned char* in_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint64_t hold_ = 0;
    int count_ = 0;
};

enum class Kind { CodeLengths, Literals, Distances };

class Huffman {
  public:
    // The canonical code of `lengths`; false where zlib refuses the set:
    // over-full, or short of full (only a literal or distance code of one
    // symbol of one bit may be), or (but for distances) empty.
    bool build(const std::uint8_t* lengths, int n, Kind kind) {
        std::fill(std::begin(count_), std::end(count_), std::uint16_t{0});
        for (int i = 0; i < n; ++i) ++count_[lengths[i]];
        count_[0] = 0;
        int max = kMaxBits;
        while (max > 0 && count_[max] == 0) --max;
        std::fill(std::begin(fast_), std::end(fast_), std::uint16_t{0});
        if (max == 0) return kind == Kind::Distances; // then every code is invalid
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = (left << 1) - count_[len];
            if (left < 0) return false;
        }
        if (left > 0 && (kind == Kind::CodeLengths || max != 1)) return false;
        std::uint16_t offset[kMaxBits + 2] = {};
        for (int len = 1; len <= kMaxBits; ++len)
            offset[len + 1] = static_cast<std::uint16_t>(offset[len] + count_[len]);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbol_[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);
        // The fast table, indexed by the next kFastBits of the stream: a
        // code's bits come first bit highest, so reversed.
        unsigned code = 0;
        int k = 0;
        for (int len = 1; len <= kFastBits; ++len) {
            for (int j = 0; j < count_[len]; ++j, ++code, ++k) {
                unsigned reversed = 0;
                for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
                const auto entry = static_cast<std::uint16_t>((len << 9) | symbol_[k]);
                for (unsigned at = reversed; at < (1u << kFastBits); at += 1u << len) fast_[at] = entry;
            }
            code <<= 1;
        }
        return true;
    }

    // The next symbol, or -1 for a code no symbol has. Needs 15 bits held.
    int decode(Bits& bits) const {
        const std::uint64_t hold = bits.peek();
        if (const std::uint16_t e = fast_[hold & ((1u << kFastBits) - 1)]) {
            bits.drop(e >> 9);
            return e & 511;
        }
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= static_cast<int>((hold >> (len - 1)) & 1);
            const int count = count_[len];
            if (code - first < count) {
                bits.drop(len);
                return symbol_[index + code - first];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

  private:
    std::uint16_t count_[kMaxBits + 1] = {};
    std::uint16_t symbol_[288] = {};
    std::uint16_t fast_[1u << kFastBits] = {};
};

// A repeat of `length` bytes from `distance` back, at out[at]; everything
// before at is written, and up to 8 bytes past the repeat may be.
void repeat(std::uint8_t* out, std::size_t at, std::size_t distance, std::size_t length) {
    std::uint8_t* o = out + at;
    const std::uint8_t* end = o + length;
    if (distance == 1) {
        std::memset(o, o[-1], length);
        return;
    }
    std::size_t reach = distance;
    if (distance < 8) {
        // Grow the reach to a whole number of periods of at least 8 bytes,
        // one byte at a time, then copy from there.
        reach = distance * ((8 + distance - 1) / distance);
        for (std::size_t i = 0; i < reach - distance && o < end; ++i, ++o)
            *o = o[-static_cast<std::ptrdiff_t>(distance)];
    }
    for (; o < end; o += 8) std::memcpy(o, o - reach, 8);
}

} // namespace

bool inflateExactly(std::string_view in, std::uint8_t* out, std::size_t size, std::size_t window,
                    std::size_t& used) {
    Bits bits(in);
    Huffman literals, distances, lengthsCode;
    std::size_t at = 0;
    for (bool last = false; !last;) {
        bits.refill();
        last = bits.take(1) != 0;
        const unsigned type = bits.take(2);
        if (type == 3) return false;
        if (type == 0) {
            // Stored: from the next byte, a length and its complement.
            const std::size_t from = bits.align();
            if (bits.size() - std::min(bits.size(), from) < 4) return false;
            const unsigned char* p = bits.bytes() + from;
            const unsigned n = p[0] | (p[1] << 8u), check = p[2] | (p[3] << 8u);
            if (n != (~check & 0xffffu)) return false;
            if (bits.size() - from - 4 < n || size - at < n) return false;
            std::memcpy(out + at, p + 4, n);
            at += n;
            bits.skipTo(from + 4 + n);
            continue;
        }
        if (type == 1) {
            std::uint8_t fixed[288 + 32];
            std::fill(fixed, fixed + 144, std::uint8_t{8});
            std::fill(fixed + 144, fixed + 256, std::uint8_t{9});
            std::fill(fixed + 256, fixed + 280, std::uint8_t{7});
            std::fill(fixed + 280, fixed + 288, std::uint8_t{8});
            std::fill(fixed + 288, fixed + 320, std::uint8_t{5});
            literals.build(fixed, 288, Kind::Literals);
            distances.build(fixed + 288, 32, Kind::Distances);
        } else {
            const int nLiterals = 257 + static_cast<int>(bits.take(5));
            const int nDistances = 1 + static_cast<int>(bits.take(5));
            const int nCodes = 4 + static_cast<int>(bits.take(4));
            if (nLiterals > 286 || nDistances > 30) return false;
            std::uint8_t lengths[286 + 30] = {};
            for (int i = 0; i < nCodes; ++i) {
                bits.refill();
                lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(bits.take(3));
            }
            if (!lengthsCode.build(lengths, 19, Kind::CodeLengths)) return false;
            std::fill(lengths, lengths + 19, std::uint8_t{0});
            const int total = nLiterals + nDistances;
            for (int i = 0; i < total;) {
                bits.refill();
                const int sym = lengthsCode.decode(bits);
                if (sym < 0) return false;
                if (sym < 16) {
                    lengths[i++] = static_cast<std::uint8_t>(sym);
                    continue;
                }
                std::uint8_t value = 0;
                int times = 0;
                if (sym == 16) {
                    if (i == 0) return false;
                    value = lengths[i - 1];
                    times = 3 + static_cast<int>(bits.take(2));
                } else if (sym == 17) {
                    times = 3 + static_cast<int>(bits.take(3));
                } else {
                    times = 11 + static_cast<int>(bits.take(7));
                }
                if (i + times > total) return false;
                std::fill(lengths + i, lengths + i + times, value);
                i += times;
            }
            if (lengths[256] == 0) return false; // no end of block
            if (!literals.build(lengths, nLiterals, Kind::Literals) ||
                !distances.build(lengths + nLiterals, nDistances, Kind::Distances))
                return false;
        }
        for (;;) {
            bits.refill();
            const int sym = literals.decode(bits);
            if (sym < 256) {
                if (sym < 0 || at == size) return false;
                out[at++] = static_cast<std::uint8_t>(sym);
                continue;
            }
            if (sym == 256) break;
            if (sym > 285) return false;
            const std::size_t length = kLengthBase[sym - 257] + bits.take(kLengthExtra[sym - 257]);
            // 5 + 13 extra bits at most: refilled for the distance.
            bits.refill();
            const int code = distances.decode(bits);
            if (code < 0 || code > 29) return false;
            const std::size_t distance = kDistanceBase[code] + bits.take(kDistanceExtra[code]);
            if (distance > at || distance > window || size - at < length) return false;
            repeat(out, at, distance, length);
            at += length;
        }
        if (bits.overran()) return false;
    }
    if (at != size || bits.overran()) return false;
    used = static_cast<std::size_t>((bits.used() + 7) / 8);
    return true;
}

} // namespace eng

/*
 * Turns a buffer into raw deflate blocks whose copies all reach one byte back, following zlib's
 * decisions for the same data handed over row by row. The main loop walks the bytes and picks a
 * literal or a run for each step; a block collects these symbols with their frequencies until it
 * is full or the data ends. Flushing then builds the Huffman trees, compares the sizes of the
 * three block forms, sends one through the bit writer and starts afresh. The order within a flush
 * matters: trees first, then the tree of their code lengths, then the sending, since they share
 * the heap, the counts and the running bit totals.
 */
#include "engine/render/backends/RunDeflate.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// zlib's names for its sizes, as deflate.h and trees.c have them.
constexpr int kLiterals = 256;
constexpr int kLengthCodes = 29;
constexpr int kLCodes = kLiterals + 1 + kLengthCodes; // 286
constexpr int kDCodes = 30;
constexpr int kBLCodes = 19;
// A tree of 286 leaves has 285 inner nodes, 571 in all; heap slot 0 stays unused, so this holds
// every node.
constexpr int kHeapSize = 2 * kLCodes + 1;
constexpr int kMaxBits = 15;
constexpr int kMaxBLBits = 7;
constexpr int kEndBlock = 256;
constexpr int kRep3To6 = 16, kRepZero3To10 = 17, kRepZero11To138 = 18;
// Symbols a block holds at memory level 8: (1 << (8 + 6)) - 1.
constexpr std::size_t kSymbolsPerBlock = 16383;
constexpr std::size_t kMinMatch = 3, kMaxMatch = 258;
// The window: 32 KiB to match in, twice that in memory, slid by 32 KiB
// once the position passes the far end less the lookahead kept.
constexpr long long kWindow = 32768;
constexpr long long kMinLookahead = kMaxMatch + kMinMatch + 1;
// 65274: a slide is due once fewer than 262 bytes of the 64 KiB remain past the position.
constexpr long long kSlideAt = kWindow + kWindow - kMinLookahead;

constexpr int kExtraLengthBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kExtraDistanceBits[kDCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kExtraCodeLengthBits[kBLCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
// The lengths least likely to be used stand last, so that sendTrees() can leave off a tail of
// zeros.
constexpr std::uint8_t kCodeLengthOrder[kBLCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
// Lengths less 3 at the start of each length code.
constexpr int kBaseLength[kLengthCodes] = {0,  1,  2,  3,  4,  5,  6,  7,  8,   10,  12,  14,  16,  20, 24,
                                           28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 0};

// One node of a code tree: a symbol (below the tree's element count) or an
// inner node. zlib keeps frequency and code, parent and length, in shared
// fields; they are never needed at once, so apart they come out the same.
struct Node {
    unsigned freq = 0, code = 0, dad = 0, len = 0;
};

// Huffman codes go out highest bit first but BitOut sends the lowest first, so codes are stored
// turned round: 110 of 3 bits becomes 011.
unsigned reversed(unsigned code, int len) {
    unsigned r = 0;
    for (int i = 0; i < len; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

// Codes from lengths, as zlib's gen_codes.
void makeCodes(Node* tree, int maxCode, const unsigned* count) {
    unsigned next[kMaxBits + 1];
    unsigned code = 0;
    // The first code of each length follows the last one of the length before, with a bit added.
    // One code of 1 bit and two of 2 bits give next[1] = 0 and next[2] = (0 + 1) << 1 = 2: the
    // codes 0, 10, 11. count[0] must be 0.
    for (int bits = 1; bits <= kMaxBits; ++bits) next[bits] = code = (code + count[bits - 1]) << 1;
    for (int n = 0; n <= maxCode; ++n)
        if (tree[n].len) tree[n].code = reversed(next[tree[n].len]++, static_cast<int>(tree[n].len));
}

struct Fixed {
    Node literals[kLCodes + 2];
    Node distances[kDCodes];
    std::uint8_t lengthCode[256];

    Fixed() {
        unsigned count[kMaxBits + 1] = {};
        // Symbols 286 and 287 are never sent, but they must be counted: without them the 8-bit
        // codes end early and the 9-bit ones start at the wrong value.
        for (int n = 0; n < kLCodes + 2; ++n) {
            literals[n].len = n < 144 ? 8 : n < 256 ? 9 : n < 280 ? 7 : 8;
            ++count[literals[n].len];
        }
        makeCodes(literals, kLCodes + 1, count);
        for (int n = 0; n < kDCodes; ++n) distances[n] = {0, reversed(static_cast<unsigned>(n), 5), 0, 5};
        // The first 28 codes cover 8 + 8 + 16 + 32 + 64 + 128 = 256 values, so the table is filled
        // exactly. A length of 13 is value 10, which falls to code 9 (values 10 and 11).
        int length = 0, code = 0;
        for (; code < kLengthCodes - 1; ++code)
            for (int k = 0; k < (1 << kExtraLengthBits[code]); ++k)
                lengthCode[length++] = static_cast<std::uint8_t>(code);
        // Length 258 has a code of its own, shorter than 284 and five bits.
        lengthCode[length - 1] = static_cast<std::uint8_t>(code);
    }
};

const Fixed& fixed() {
    static const Fixed f;
    return f;
}

// Bits out first bit lowest, as zlib sends them.
class BitOut {
  public:
    explicit BitOut(std::vector<std::uint8_t>& out) : out_(out) {}
    // `value` must have no bits above `length`, as they would run into the next field. Fewer than
    // 32 bits are held between calls and the longest field here is 16, so 64 bits never overflow.
    void put(unsigned value, unsigned length) {
        hold_ |= static_cast<std::uint64_t>(value) << count_;
        count_ += length;
        if (count_ >= 32) {
            const std::size_t at = out_.size();
            out_.resize(at + 4);
            for (int i = 0; i < 4; ++i)
                out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hold_ >> (8 * i));
            hold_ >>= 32;
            count_ -= 32;
        }
    }
    // On to a byte boundary, the last byte padded with zeros.
    void windup() {
        // Up to 31 bits may be held, so this writes at most four bytes, and none when already on a
        // boundary.
        for (; count_ > 0; count_ = count_ > 8 ? count_ - 8 : 0, hold_ >>= 8)
            out_.push_back(static_cast<std::uint8_t>(hold_));
        hold_ = 0;
    }
    // Goes past the held bits straight to the output, so windup() has to come first or the bytes
    // would land ahead of them.
    void bytes(const std::uint8_t* p, std::size_t n) { out_.insert(out_.end(), p, p + n); }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t hold_ = 0;
    unsigned count_ = 0;
};

// A symbol of the block: a literal, or a copy from one byte back.
struct Symbol {
    std::uint8_t value; // the literal, or the length less 3
    bool copy;
};

// Collects one block at a time and sends it in its cheapest form. The caller must flush when
// literal() or copy() returns true; the BitOut is borrowed and has to outlive this object.
class Blocks {
  public:
    explicit Blocks(BitOut& bits) : bits_(bits) {
        symbols_.reserve(kSymbolsPerBlock);
        start();
    }

    // True when the block is full.
    bool literal(std::uint8_t c) {
        symbols_.push_back({c, false});
        ++literals_[c].freq;
        return symbols_.size() == kSymbolsPerBlock;
    }
    // `length` is 3 to 258, which less 3 just fits a byte. The distance is not kept: it is one for
    // every copy, so each counts towards distance code 0.
    bool copy(std::size_t length) {
        const auto lc = static_cast<std::uint8_t>(length - kMinMatch);
        symbols_.push_back({lc, true});
        ++literals_[fixed().lengthCode[lc] + kLiterals + 1].freq;
        ++distances_[0].freq;
        return symbols_.size() == kSymbolsPerBlock;
    }
    bool empty() const { return symbols_.empty(); }

    // zlib's _tr_flush_block: `stored` the block's bytes, or null when
    // they have left the window.
    void flush(const std::uint8_t* stored, std::size_t storedLength, bool last) {
        Desc l{literals_, -1, fixed().literals, kExtraLengthBits, kLiterals + 1, kLCodes, kMaxBits};
        Desc d{distances_, -1, fixed().distances, kExtraDistanceBits, 0, kDCodes, kMaxBits};
        build(l);
        build(d);
        const int maxIndex = buildCodeLengthTree(l.maxCode, d.maxCode);
        // Bits to whole bytes, with the 3 header bits: 20 bits of content give (20 + 10) >> 3 = 3
        // bytes.
        std::uint64_t optimal = (optLen_ + 3 + 7) >> 3;
        const std::uint64_t staticBytes = (staticLen_ + 3 + 7) >> 3;
        // On a tie the fixed code wins, as it needs no trees sent.
        if (staticBytes <= optimal) optimal = staticBytes;
        // The 4 are the two 16-bit length words. A symbol costs at most 18 bits in the fixed code,
        // so a stored block chosen here stays under 37,000 bytes and its length fits 16 bits.
        if (storedLength + 4 <= optimal && stored) {
            storedBlock(stored, storedLength, last);
        } else if (staticBytes == optimal) {
            // The lowest header bit marks the last block and the two above give the form: 0
            // stored, 1 fixed code, 2 own trees.
            bits_.put((1u << 1) + (last ? 1u : 0u), 3);
            send(fixed().literals, fixed().distances);
        } else {
            bits_.put((2u << 1) + (last ? 1u : 0u), 3);
            sendTrees(l.maxCode + 1, d.maxCode + 1, maxIndex + 1);
            send(literals_, distances_);
        }
        start();
        if (last) bits_.windup();
    }

    void storedBlock(const std::uint8_t* p, std::size_t n, bool last) {
        bits_.put(last ? 1u : 0u, 3);
        bits_.windup();
        const auto len = static_cast<unsigned>(n);
        bits_.put(len & 0xffffu, 16);
        // The complement lets a decoder check the length; an empty block gives the bytes 00 00 ff
        // ff.
        bits_.put(~len & 0xffffu, 16);
        bits_.windup();
        if (n) bits_.bytes(p, n);
    }

  private:
    struct Desc {
        Node* tree;
        // Set by build(): the highest symbol that has a code. Higher node numbers are then either
        // unused symbols or inner nodes.
        int maxCode;
        const Node* stree; // the fixed code, or null
        const int* extra;
        int base; // the first symbol with extra bits
        int elems;
        int maxLength;
    };

    void start() {
        for (int n = 0; n < kLCodes; ++n) literals_[n].freq = 0;
        for (int n = 0; n < kDCodes; ++n) distances_[n].freq = 0;
        for (int n = 0; n < kBLCodes; ++n) lengths_[n].freq = 0;
        // Each block sends its end mark once. This also means the literal tree reaches at least
        // symbol 256, which sendTrees() relies on when it subtracts 257.
        literals_[kEndBlock].freq = 1;
        optLen_ = staticLen_ = 0;
        symbols_.clear();
    }

    // Equal frequencies go to the shallower subtree. The tie rule shapes the tree, so changing it
    // changes the output bytes.
    bool smaller(const Node* tree, int n, int m) const {
        return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth_[n] <= depth_[m]);
    }

    // Sinks the node at k until neither child is smaller. The heap lies in heap_[1..heapLen_],
    // with the children of k at 2k and 2k + 1.
    void downHeap(const Node* tree, int k) {
        const int v = heap_[k];
        for (int j = k << 1; j <= heapLen_; j <<= 1) {
            if (j < heapLen_ && smaller(tree, heap_[j + 1], heap_[j])) ++j;
            if (smaller(tree, v, heap_[j])) break;
            heap_[k] = heap_[j];
            k = j;
        }
        heap_[k] = v;
    }

    // zlib's build_tree, gen_bitlen and gen_codes.
    void build(Desc& desc) {
        Node* tree = desc.tree;
        int maxCode = -1;
        heapLen_ = 0;
        heapMax_ = kHeapSize;
        for (int n = 0; n < desc.elems; ++n) {
            if (tree[n].freq != 0) {
                heap_[++heapLen_] = maxCode = n;
                depth_[n] = 0;
            } else {
                tree[n].len = 0;
            }
        }
        // At least two codes, even of symbols never seen.
        while (heapLen_ < 2) {
            // With no copies in the block, distance codes 0 and 1 are made up here; with copies,
            // code 1 joins code 0.
            const int node = heap_[++heapLen_] = maxCode < 2 ? ++maxCode : 0;
            tree[node].freq = 1;
            depth_[node] = 0;
            // A made-up symbol is never sent, yet lengths() will charge one bit for it, so that
            // bit is taken off beforehand. The total may wrap below zero for a moment; unsigned
            // arithmetic brings it back.
            --optLen_;
            if (desc.stree) staticLen_ -= desc.stree[node].len;
        }
        desc.maxCode = maxCode;
        for (int n = heapLen_ / 2; n >= 1; --n) downHeap(tree, n);
        int node = desc.elems;
        // Joins the two least frequent nodes under a new one until one is left. Nodes taken out
        // are stacked down from the top of the same array, so reading up from heapMax_ meets each
        // parent before its children, as lengths() needs.
        do {
            const int n = heap_[1];
            heap_[1] = heap_[heapLen_--];
            downHeap(tree, 1);
            const int m = heap_[1];
            heap_[--heapMax_] = n;
            heap_[--heapMax_] = m;
            tree[node].freq = tree[n].freq + tree[m].freq;
            depth_[node] = static_cast<std::uint8_t>(std::max(depth_[n], depth_[m]) + 1);
            tree[n].dad = tree[m].dad = static_cast<unsigned>(node);
            heap_[1] = node++;
            downHeap(tree, 1);
        } while (heapLen_ >= 2);
        heap_[--heapMax_] = heap_[1];
        lengths(desc);
        makeCodes(tree, maxCode, count_);
    }

    // Gives each leaf its depth as code length, held to maxLength, and adds the block's cost to
    // both totals. Needs the order build() left at the top of heap_.
    void lengths(const Desc& desc) {
        Node* tree = desc.tree;
        std::fill(std::begin(count_), std::end(count_), 0u);
        tree[heap_[heapMax_]].len = 0;
        int overflow = 0;
        int h = heapMax_ + 1;
        for (; h < kHeapSize; ++h) {
            const int n = heap_[h];
            int bits = static_cast<int>(tree[tree[n].dad].len) + 1;
            // Inner nodes held back here count as overflow too, though only leaves enter count_.
            if (bits > desc.maxLength) bits = desc.maxLength, ++overflow;
            tree[n].len = static_cast<unsigned>(bits);
            if (n > desc.maxCode) continue; // an inner node
            ++count_[bits];
            const int extra = n >= desc.base ? desc.extra[n - desc.base] : 0;
            const std::uint64_t f = tree[n].freq;
            optLen_ += f * static_cast<unsigned>(bits + extra);
            if (desc.stree) staticLen_ += f * (desc.stree[n].len + static_cast<unsigned>(extra));
        }
        if (overflow == 0) return;
        // Each round moves a leaf from the deepest level with one above the limit down a level,
        // and gives it an overflowing leaf as its brother. That settles two overflowing nodes,
        // hence the step of 2.
        do {
            int bits = desc.maxLength - 1;
            while (count_[bits] == 0) --bits;
            --count_[bits];
            count_[bits + 1] += 2;
            --count_[desc.maxLength];
            overflow -= 2;
        } while (overflow > 0);
        // The counts are right now, but not who has which length. Going back from the end of heap_
        // meets the rarest symbols first, and these get the longest codes.
        for (int bits = desc.maxLength; bits != 0; --bits) {
            unsigned n = count_[bits];
            while (n != 0) {
                const int m = heap_[--h];
                if (m > desc.maxCode) continue;
                if (tree[m].len != static_cast<unsigned>(bits)) {
                    // The difference may be negative; it wraps, and the sum still comes out right.
                    optLen_ += (static_cast<std::uint64_t>(bits) - tree[m].len) * tree[m].freq;
                    tree[m].len = static_cast<unsigned>(bits);
                }
                --n;
            }
        }
    }

    // zlib's scan_tree (count) and send_tree (send): the code lengths of
    // `tree` as runs of the code length code.
    template <bool kSend> void runsOf(Node* tree, int maxCode) {
        // Both passes must take the same branches, or codes would be sent that were never counted.
        // A run of up to 7 is the length itself plus a repeat of up to 6; after the same length
        // the repeat alone does. Twelve 8s after another length go out as 8, a repeat of 6 and a
        // repeat of 5.
        int prevlen = -1, nextlen = static_cast<int>(tree[0].len), count = 0, maxCount = 7, minCount = 4;
        if (nextlen == 0) maxCount = 138, minCount = 3;
        // Unlike any real length, so the last run ends at maxCode. The sending pass reads the
        // guard left by the counting pass and needs the same maxCode.
        if (!kSend) tree[maxCode + 1].len = 0xffff; // a guard
        for (int n = 0; n <= maxCode; ++n) {
            const int curlen = nextlen;
            nextlen = static_cast<int>(tree[n + 1].len);
            if (++count < maxCount && curlen == nextlen) continue;
            if (count < minCount) {
                if (kSend) {
                    do sendLength(curlen);
                    while (--count != 0);
                } else {
                    lengths_[curlen].freq += static_cast<unsigned>(count);
                }
            } else if (curlen != 0) {
                if (kSend) {
                    if (curlen != prevlen) {
                        sendLength(curlen);
                        --count;
                    }
                    sendLength(kRep3To6);
                    bits_.put(static_cast<unsigned>(count - 3), 2);
                } else {
                    if (curlen != prevlen) ++lengths_[curlen].freq;
                    ++lengths_[kRep3To6].freq;
                }
            } else if (count <= 10) {
                if (kSend) {
                    sendLength(kRepZero3To10);
                    bits_.put(static_cast<unsigned>(count - 3), 3);
                } else {
                    ++lengths_[kRepZero3To10].freq;
                }
            } else {
                if (kSend) {
                    sendLength(kRepZero11To138);
                    bits_.put(static_cast<unsigned>(count - 11), 7);
                } else {
                    ++lengths_[kRepZero11To138].freq;
                }
            }
            count = 0;
            prevlen = curlen;
            if (nextlen == 0) {
                maxCount = 138, minCount = 3;
            } else if (curlen == nextlen) {
                maxCount = 6, minCount = 3;
            } else {
                maxCount = 7, minCount = 4;
            }
        }
    }

    void sendLength(int symbol) { bits_.put(lengths_[symbol].code, lengths_[symbol].len); }

    // Runs after both trees are built, since their code lengths are the symbols counted here. Its
    // own cost joins optLen_, so flush() compares own trees with their description included.
    int buildCodeLengthTree(int lMax, int dMax) {
        runsOf<false>(literals_, lMax);
        runsOf<false>(distances_, dMax);
        Desc bl{lengths_, -1, nullptr, kExtraCodeLengthBits, 0, kBLCodes, kMaxBLBits};
        build(bl);
        int maxIndex = kBLCodes - 1;
        // Stops at 3, because the count is sent less 4 and so at least four lengths must go.
        for (; maxIndex >= 3; --maxIndex)
            if (lengths_[kCodeLengthOrder[maxIndex]].len != 0) break;
        optLen_ += 3 * (static_cast<std::uint64_t>(maxIndex) + 1) + 5 + 5 + 4;
        return maxIndex;
    }

    void sendTrees(int lcodes, int dcodes, int blcodes) {
        bits_.put(static_cast<unsigned>(lcodes - 257), 5);
        bits_.put(static_cast<unsigned>(dcodes - 1), 5);
        bits_.put(static_cast<unsigned>(blcodes - 4), 4);
        for (int rank = 0; rank < blcodes; ++rank) bits_.put(lengths_[kCodeLengthOrder[rank]].len, 3);
        runsOf<true>(literals_, lcodes - 1);
        runsOf<true>(distances_, dcodes - 1);
    }

    void send(const Node* ltree, const Node* dtree) {
        const Fixed& f = fixed();
        for (const Symbol& s : symbols_) {
            if (!s.copy) {
                bits_.put(ltree[s.value].code, ltree[s.value].len);
                continue;
            }
            const int code = f.lengthCode[s.value];
            const Node& c = ltree[code + kLiterals + 1];
            bits_.put(c.code, c.len);
            // The extra bits say where in the code's range the length lies: 14 is value 11, code 9
            // with base 10, so one extra bit of 1.
            if (const int extra = kExtraLengthBits[code])
                bits_.put(static_cast<unsigned>(s.value - kBaseLength[code]), static_cast<unsigned>(extra));
            // One byte back: distance code 0, no extra bits.
            bits_.put(dtree[0].code, dtree[0].len);
        }
        bits_.put(ltree[kEndBlock].code, ltree[kEndBlock].len);
    }

    BitOut& bits_;
    std::vector<Symbol> symbols_;
    // Longer than the alphabet: build() puts the inner nodes after the symbols, as it does in the
    // two trees below.
    Node literals_[kHeapSize];
    Node distances_[2 * kDCodes + 1];
    Node lengths_[2 * kBLCodes + 1];
    // Shared by two uses during build(): the heap grows from slot 1, the finished order comes down
    // from the end.
    int heap_[2 * kLCodes + 1] = {};
    int heapLen_ = 0, heapMax_ = 0;
    std::uint8_t depth_[2 * kLCodes + 1] = {};
    unsigned count_[kMaxBits + 1] = {};
    // Bits of the block with its own trees and with the fixed code, header bits left out.
    std::uint64_t optLen_ = 0, staticLen_ = 0;
};

// How many of the bytes from p on, up to `most`, equal `c`.
std::size_t runOf(const std::uint8_t* p, std::size_t most, std::uint8_t c) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(static_cast<char>(c));
    for (; k + 16 <= most; k += 16) {
        const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), want)));
        // The lowest clear bit of the mask is the first byte that differs: a mask of 0x0007 gives
        // 3.
        if (same != 0xffffu) return k + static_cast<std::size_t>(__builtin_ctz(~same));
    }
#endif
    while (k < most && p[k] == c) ++k;
    return k;
}

} // namespace

// Appends to `out`. No copy reaches back before `data`, and without `last` the output ends on a
// byte boundary, so the pieces of several calls can be put one after the other. With rows in play,
// `n` should be a whole number of them.
void runDeflate(const std::uint8_t* data, std::size_t n, std::size_t row, bool last,
                std::vector<std::uint8_t>& out) {
    BitOut bits(out);
    Blocks blocks(bits);
    // zlib's window, followed as far as it decides whether a block's bytes
    // are still there to be stored: bytes read in, the slides so far (base),
    // and what is left of the row the current call was given.
    const std::size_t rows = row ? n / row : 0;
    long long read = 0, base = 0, left = static_cast<long long>(std::min(row, n));
    std::size_t given = rows ? 1 : 0;
    bool flushing = given == rows;
    std::size_t p = 0, blockStart = 0;
    const auto at = [&](std::size_t i) { return static_cast<long long>(i); };
    const auto fill = [&] {
        do {
            // Room left in the 64 KiB window: its size less the bytes read since base.
            long long more = 2 * kWindow - read + base;
            // The slide comes before the check for input left, so base can move even when nothing
            // more is read; that alone can rule out storing the block.
            if (at(p) - base >= kSlideAt) {
                base += kWindow;
                more += kWindow;
            }
            if (left == 0) break;
            const long long k = std::min(left, more);
            left -= k;
            read += k;
        } while (read - at(p) < kMinLookahead && left != 0);
    };
    const auto close = [&](bool final) {
        // Once the block's first byte lies before base, null keeps flush() from choosing the
        // stored form, even though `data` still has the bytes.
        blocks.flush(at(blockStart) >= base ? data + blockStart : nullptr, p - blockStart, final);
        blockStart = p;
    };
    for (;;) {
        // A full-length run needs 258 bytes in view. Looking for one with fewer, while rows are
        // still to come, would cut runs short at the end of a row.
        if (read - at(p) <= static_cast<long long>(kMaxMatch)) {
            fill();
            if (read - at(p) <= static_cast<long long>(kMaxMatch) && !flushing) {
                // zlib waits for the next call: the next row, the last one
                // with the flush.
                ++given;
                left = static_cast<long long>(row);
                flushing = given == rows;
                continue;
            }
            if (read == at(p)) break;
        }
        const auto ahead = static_cast<std::size_t>(read - at(p));
        std::size_t length = 0;
        // The first byte has none before it and goes out as a literal. Ten equal bytes become one
        // literal and one copy of 9. A run may begin in the row before.
        if (p > 0 && ahead >= kMinMatch) {
            const std::uint8_t c = data[p - 1];
            if (data[p] == c && data[p + 1] == c && data[p + 2] == c)
                length = kMinMatch + runOf(data + p + kMinMatch, std::min(kMaxMatch, ahead) - kMinMatch, c);
        }
        bool full;
        if (length) {
            full = blocks.copy(length);
            p += length;
        } else {
            full = blocks.literal(data[p]);
            ++p;
        }
        if (full) close(false);
    }
    if (last) {
        // Done even for an empty block, since the stream needs one marked as last.
        close(true);
        return;
    }
    if (!blocks.empty()) close(false);
    // The sync flush: an empty stored block.
    blocks.storedBlock(nullptr, 0, false);
}

} // namespace eng

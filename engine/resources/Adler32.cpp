#include "engine/resources/Adler32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

// Sixteen bytes a step where SSE2 has them. Within a step the sums are
// s1 += the bytes, s2 += 16 s1 (as it was) + the bytes weighted 16 down to
// 1; the 32-bit lanes are brought back under 65521 after every kBlock
// steps, before any can overflow.
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* p, std::size_t n) {
    constexpr std::uint32_t kBase = 65521;
    std::uint64_t s1 = adler & 0xffff, s2 = (adler >> 16) & 0xffff;
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 346; // 16-byte steps: 5536 bytes, zlib's NMAX less a step
    const __m128i zero = _mm_setzero_si128();
    const __m128i front = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i back = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    while (n >= 16) {
        const std::size_t steps = std::min(n / 16, kBlock);
        __m128i sum = zero, before = zero, weighted = zero;
        for (std::size_t k = 0; k < steps; ++k, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            before = _mm_add_epi32(before, sum);
            sum = _mm_add_epi32(sum, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), front));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), back));
        }
        const auto total = [](__m128i v) {
            std::uint32_t lanes[4];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
            return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
        };
        s2 += 16 * steps * s1 + 16 * total(before) + total(weighted);
        s1 += total(sum);
        s1 %= kBase;
        s2 %= kBase;
        n -= steps * 16;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
        s1 += p[i];
        s2 += s1;
        if ((i & 4095) == 4095) s1 %= kBase, s2 %= kBase;
    }
    return static_cast<std::uint32_t>(((s2 % kBase) << 16) | (s1 % kBase));
}

} // namespace eng

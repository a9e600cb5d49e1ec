#pragma once
// The Paeth predictor of PNG's filter 4: of the bytes left (a), above (b)
// and above-left (c), the one nearest to a + b - c, ties to a, then b. The
// screenshot writer predicts with it and the art's decoder undoes it; both
// work several bytes at once where SSE2 has them, to the same choice.
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::png {

inline int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

#if defined(__SSE2__)
// paeth() in each 16-bit lane, for bytes widened to lanes.
inline __m128i paethLanes(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const auto magnitude = [zero](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
    // a + b - c less a, b and c: b - c, a - c and the sum of the two.
    const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
    const __m128i pa = magnitude(p), pb = magnitude(q), pc = magnitude(_mm_add_epi16(p, q));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
    return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}
#endif

} // namespace eng::png

#pragma once
// One pixel of RasterCanvas: the image sampled bilinearly at (fu, fv),
// times the vertex colour, blended into the canvas. All of it is whole
// numbers, so it comes out the same bytes on every machine and from every
// compiler:
//   where   (fu, fv) in texels (centres at whole numbers) clamped to the
//           image; x, y its whole part, wx, wy the rest in 256ths, rounded
//           (a hair short of a centre takes that texel whole);
//   texel   (t00 (256 - wx) + t10 wx) (256 - wy) + (t01 (256 - wx) + t11 wx) wy,
//           plus 2^15, over 2^16, texels premultiplied; white without an
//           image;
//   colour  s = t k / 255 rounded, k the colour times its own alpha and,
//           for alpha, the alpha;
//   Normal  d = min(255, s + d (255 - s.alpha) / 255 rounded), every channel;
//   Add     d = min(255, d + s) for colour, alpha unchanged.
// (x / 255 rounded is (t + (t >> 8)) >> 8 with t = x + 128, exact for any x
// up to 255 * 255.) Two versions: the portable one, and one on SSE2 (every
// x86-64) that works the four channels at once. Its vertical step is in
// floats, which hold it exactly: every value stays a whole number below 2^24.
// shadeRun() does a row of art drawn 1:1 across at once, to the same bytes.
#include "engine/render/backends/Paint.h"
#include "engine/render/backends/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::raster {

// Rounded a * b / 255, for a and b in 0..255.
inline unsigned mul255(unsigned a, unsigned b) {
    const unsigned t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

// The colour factors of a pixel: r, g and b times alpha, and alpha.
struct Tint {
    unsigned k[4];
#if defined(__SSE2__)
    __m128i lanes; // k in 16-bit lanes 0..3
#endif
    explicit Tint(PaintColor c)
        : k{mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a}
#if defined(__SSE2__)
          ,
          lanes(_mm_set_epi16(0, 0, 0, 0, static_cast<short>(k[3]), static_cast<short>(k[2]),
                              static_cast<short>(k[1]), static_cast<short>(k[0])))
#endif
    {
    }
};

inline void shadePortable(std::uint8_t* d, const RasterImage* image, double fu, double fv, const Tint& tint,
                          PaintBlend blend) {
    unsigned s[4];
    if (image) {
        const int w = image->width(), h = image->height();
        fu = fu > 0 ? std::min(fu, static_cast<double>(w - 1)) : 0.0;
        fv = fv > 0 ? std::min(fv, static_cast<double>(h - 1)) : 0.0;
        int x = static_cast<int>(fu), y = static_cast<int>(fv);
        unsigned wx = static_cast<unsigned>((fu - x) * 256.0 + 0.5),
                 wy = static_cast<unsigned>((fv - y) * 256.0 + 0.5);
        if (wx == 256) x += 1, wx = 0;
        if (wy == 256) y += 1, wy = 0;
        const int x1 = x + (x + 1 < w), y1 = y + (y + 1 < h);
        const std::uint8_t *t00 = image->texel(x, y), *t10 = image->texel(x1, y);
        const std::uint8_t *t01 = image->texel(x, y1), *t11 = image->texel(x1, y1);
        // Shortcuts that come to the same sums: on a texel centre (art drawn
        // 1:1) the texel is itself, and so is an untinted one.
        const bool whole = (wx | wy) == 0;
        const bool untinted = tint.k[0] == 255 && tint.k[1] == 255 && tint.k[2] == 255 && tint.k[3] == 255;
        for (int c = 0; c < 4; ++c) {
            unsigned t = t00[c];
            if (!whole) {
                const unsigned top = t00[c] * (256u - wx) + t10[c] * wx;
                const unsigned bottom = t01[c] * (256u - wx) + t11[c] * wx;
                t = (top * (256u - wy) + bottom * wy + 32768u) >> 16;
            }
            s[c] = untinted ? t : mul255(t, tint.k[c]);
        }
    } else {
        for (int c = 0; c < 4; ++c) s[c] = tint.k[c]; // 255 k / 255 is k
    }
    if (blend == PaintBlend::Add) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::min(255u, d[c] + s[c]));
        return;
    }
    const unsigned keep = 255u - s[3];
    for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::min(255u, s[c] + mul255(d[c], keep)));
}

#if defined(__SSE2__)
// The four channels of a pixel as 16-bit lanes 0..3.
inline __m128i widen(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}

// x / 255 rounded in each 16-bit lane, for x up to 255 * 255.
inline __m128i div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// A texel and the one right of it as (left, right) pairs per channel.
// Reads 8 bytes: the image keeps 4 to spare after its last texel, and at
// the right edge wx is 0, so what is read there never counts.
inline __m128i pairs(const std::uint8_t* p) {
    const __m128i both =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    return _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
}

// `s` (16-bit lanes 0..3) blended into the pixel at d.
inline void blendSse2(std::uint8_t* d, __m128i s, PaintBlend blend) {
    const __m128i dst = widen(d);
    __m128i out;
    if (blend == PaintBlend::Add) {
        out = _mm_add_epi16(dst, _mm_and_si128(s, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1))); // alpha stays
    } else {
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, 0xFF));
        out = _mm_add_epi16(s, div255(_mm_mullo_epi16(dst, keep)));
    }
    const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(out, out)); // min(255, .)
    std::memcpy(d, &packed, 4);
}

// The texel at (x, y) and its neighbours, weighted (wx, wy in 256ths),
// times the tint: lanes 0..3 as `blendSse2` takes them. x, y lie inside
// the image, and x is the last column only when wx is 0.
inline __m128i sampleSse2(const RasterImage& image, int x, int y, int wx, int wy, const Tint& tint) {
    const std::uint8_t* row0 = image.texel(x, y);
    if ((wx | wy) == 0) // on a texel centre (art drawn 1:1): that texel
        return div255(_mm_mullo_epi16(widen(row0), tint.lanes));
    const std::uint8_t* row1 =
        y + 1 < image.height() ? row0 + static_cast<std::size_t>(image.width()) * 4 : row0;
    const __m128i across = _mm_set1_epi32((wx << 16) | (256 - wx));
    const __m128i top = _mm_madd_epi16(pairs(row0), across);
    const __m128i bottom = _mm_madd_epi16(pairs(row1), across);
    const float down = static_cast<float>(wy);
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(top), _mm_set1_ps(256.f - down)),
                                             _mm_mul_ps(_mm_cvtepi32_ps(bottom), _mm_set1_ps(down))),
                                  _mm_set1_ps(32768.f));
    const __m128i texel = _mm_srli_epi32(_mm_cvttps_epi32(sum), 16);
    return div255(_mm_mullo_epi16(_mm_packs_epi32(texel, _mm_setzero_si128()), tint.lanes));
}

inline void shadeSse2(std::uint8_t* d, const RasterImage* image, double fu, double fv, const Tint& tint,
                      PaintBlend blend) {
    if (!image) {
        blendSse2(d, tint.lanes, blend);
        return;
    }
    const int w = image->width(), h = image->height();
    // Clamped as the portable version does: a NaN lands on 0 too.
    const __m128d at = _mm_min_pd(_mm_max_pd(_mm_set_pd(fv, fu), _mm_setzero_pd()),
                                  _mm_set_pd(static_cast<double>(h - 1), static_cast<double>(w - 1)));
    const __m128i whole = _mm_cvttpd_epi32(at);
    const __m128i rest = _mm_cvttpd_epi32(
        _mm_add_pd(_mm_mul_pd(_mm_sub_pd(at, _mm_cvtepi32_pd(whole)), _mm_set1_pd(256.0)), _mm_set1_pd(0.5)));
    int x = _mm_cvtsi128_si32(whole), y = _mm_cvtsi128_si32(_mm_srli_si128(whole, 4));
    int wx = _mm_cvtsi128_si32(rest), wy = _mm_cvtsi128_si32(_mm_srli_si128(rest, 4));
    if (wx == 256) x += 1, wx = 0;
    if (wy == 256) y += 1, wy = 0;
    blendSse2(d, sampleSse2(*image, x, y, wx, wy, tint), blend);
}

// Two pixels at once, lanes 0..3 the first and 4..7 the second: the same
// sums as blendSse2 for each.
inline void blendPairSse2(std::uint8_t* d, __m128i s, PaintBlend blend) {
    const __m128i dst =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), _mm_setzero_si128());
    __m128i out;
    if (blend == PaintBlend::Add) {
        out = _mm_add_epi16(dst, _mm_and_si128(s, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)));
    } else {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        out = _mm_add_epi16(s, div255(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out, out));
}

// `n` pixels on texels (x, y), (x + 1, y), ... at the same weights.
inline void shadeRunSse2(std::uint8_t* d, int n, const RasterImage& image, int x, int y, int wx, int wy,
                         const Tint& tint, PaintBlend blend) {
    int i = 0;
    if ((wx | wy) == 0) {
        const std::uint8_t* t = image.texel(x, y);
        const bool untinted = tint.k[0] == 255 && tint.k[1] == 255 && tint.k[2] == 255 && tint.k[3] == 255;
        if (untinted && blend == PaintBlend::Normal) {
            // An opaque texel over anything is that texel: four at a time
            // while all four are.
            const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; i + 4 <= n; i += 4) {
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i * 4));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alpha), alpha)) != 0xFFFF) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), four);
            }
        }
        // White times a texel is the texel (rounded c * 255 / 255 is c).
        const __m128i k = _mm_unpacklo_epi64(tint.lanes, tint.lanes);
        for (; i + 2 <= n; i += 2) {
            __m128i s = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i * 4)),
                                          _mm_setzero_si128());
            if (!untinted) s = div255(_mm_mullo_epi16(s, k));
            blendPairSse2(d + i * 4, s, blend);
        }
    }
    for (; i < n; ++i) blendSse2(d + i * 4, sampleSse2(image, x + i, y, wx, wy, tint), blend);
}

#endif

// The version RasterCanvas draws with.
inline void shade(std::uint8_t* d, const RasterImage* image, double fu, double fv, const Tint& tint,
                  PaintBlend blend) {
#if defined(__SSE2__)
    shadeSse2(d, image, fu, fv, tint, blend);
#else
    shadePortable(d, image, fu, fv, tint, blend);
#endif
}

// `n` pixels from d on along a row where the image is sampled at fu, fu + 1,
// fu + 2, ... (one texel a pixel, art drawn 1:1 across) and at fv all along:
// the same bytes as shade() for each in turn, with the sampling worked out
// once for the row instead of at every pixel. False, with nothing drawn,
// when fu is not a whole number of 256ths: then fu + 1 may round, and only
// adding up pixel by pixel gives shade()'s positions.
inline bool shadeRun(std::uint8_t* d, int n, const RasterImage& image, double fu, double fv, const Tint& tint,
                     PaintBlend blend) {
    if (!(std::fabs(fu) < 1e9) || std::floor(fu * 256.0) != fu * 256.0) return false;
    const int w = image.width();
    // Before the first column and past the last, the clamped positions.
    for (; n > 0 && fu < 0; --n, d += 4, fu += 1.0) shade(d, &image, fu, fv, tint, blend);
    const int inside = fu <= w - 1 ? std::min(n, static_cast<int>(std::floor(w - 1 - fu)) + 1) : 0;
    if (inside > 0) {
#if defined(__SSE2__)
        const int x = static_cast<int>(fu);
        const int wx = static_cast<int>((fu - x) * 256.0 + 0.5); // below 256: fu is on a 256th
        const double v = fv > 0 ? std::min(fv, static_cast<double>(image.height() - 1)) : 0.0;
        int y = static_cast<int>(v);
        int wy = static_cast<int>((v - y) * 256.0 + 0.5);
        if (wy == 256) y += 1, wy = 0;
        shadeRunSse2(d, inside, image, x, y, wx, wy, tint, blend);
#else
        for (int i = 0; i < inside; ++i) shadePortable(d + i * 4, &image, fu + i, fv, tint, blend);
#endif
        d += inside * 4;
        fu += inside;
        n -= inside;
    }
    for (; n > 0; --n, d += 4, fu += 1.0) shade(d, &image, fu, fv, tint, blend);
    return true;
}

} // namespace eng::raster

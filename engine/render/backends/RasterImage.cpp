#include "engine/render/backends/RasterImage.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

RasterImage::RasterImage(const std::uint8_t* rgba, int width, int height, std::size_t pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < static_cast<std::size_t>(width) * 4) return;
    const std::size_t w = static_cast<std::size_t>(width);
    // Every byte is written below: no need to clear them first (a plain new[]
    // leaves them uncleared, as make_unique_for_overwrite would; not every
    // standard library we build with has that one).
    const std::size_t bytes = w * static_cast<std::size_t>(height) * 4;
    pixels_.reset(new std::uint8_t[bytes + kSpare]);
    std::memset(&pixels_[bytes], 0, kSpare);
    std::uint8_t* out = pixels_.get();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * pitch;
        std::size_t x = 0;
#if defined(__SSE2__)
        // Four texels at a time, with the sums below in 16-bit lanes (c * a
        // + 128 stays under 2^16); alpha is multiplied by 255, which keeps it.
        // Most art is opaque, and four opaque texels are copied as they are.
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const auto premultiply = [&](__m128i two) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, 0xFF), 0xFF);
            const __m128i t =
                _mm_add_epi16(_mm_mullo_epi16(two, _mm_or_si128(_mm_and_si128(a, colour), keepAlpha)), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        for (; x + 4 <= w; x += 4, in += 16, out += 16) {
            __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, opaque), opaque)) != 0xFFFF)
                four = _mm_packus_epi16(premultiply(_mm_unpacklo_epi8(four, zero)),
                                        premultiply(_mm_unpackhi_epi8(four, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), four);
        }
#endif
        for (; x < w; ++x, in += 4, out += 4) {
            const unsigned a = in[3];
            // Most art is opaque: nothing to work out there (c * 255 / 255
            // rounded is c).
            if (a == 255) {
                std::memcpy(out, in, 4);
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                // Rounded c * a / 255.
                const unsigned t = in[k] * a + 128u;
                out[k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
            }
            out[3] = in[3];
        }
    }
    width_ = width;
    height_ = height;
}

} // namespace eng

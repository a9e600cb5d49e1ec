#include "engine/resources/ImageScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {

// One source pixel's share of an output pixel along one axis.
struct Tap {
    int source;
    float weight; // the length of the source pixel inside the output's span
};

// For each of `to` output pixels along an axis of `from` pixels: the source
// pixels its span [i * from / to, (i + 1) * from / to) covers, as taps. The
// ends are worked out in integers (i * from / to in units of 1 / to), so the
// spans tile the axis exactly and the weights of each add up to from / to.
std::vector<std::vector<Tap>> tapsAlong(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const float unit = 1.f / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const long long begin = static_cast<long long>(i) * from; // in 1/to of a source pixel
        const long long end = begin + from;
        for (long long s = begin / to; s * to < end; ++s) {
            const long long inside = std::min(end, (s + 1) * to) - std::max(begin, s * to);
            taps[static_cast<std::size_t>(i)].push_back(
                {static_cast<int>(s), static_cast<float>(inside) * unit});
        }
    }
    return taps;
}

} // namespace

std::vector<std::uint8_t> downscaleRgba(const std::vector<std::uint8_t>& rgba, PixelSize from, PixelSize to) {
    if (to.width < 1 || to.height < 1 || to.width > from.width || to.height > from.height ||
        rgba.size() != static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height) * 4)
        return {};
    const auto across = tapsAlong(from.width, to.width);
    const auto down = tapsAlong(from.height, to.height);
    const auto outW = static_cast<std::size_t>(to.width);
    // The output row being added up (alpha-weighted colour, then alpha): one
    // row of floats, whatever the size of the image.
    std::vector<float> sum(outW * 4);
    std::vector<std::uint8_t> out(outW * static_cast<std::size_t>(to.height) * 4);
    const float area = static_cast<float>(from.width) / static_cast<float>(to.width) *
                       static_cast<float>(from.height) / static_cast<float>(to.height);
    for (int y = 0; y < to.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.f);
        for (const Tap& v : down[static_cast<std::size_t>(y)]) {
            const std::uint8_t* src =
                rgba.data() + static_cast<std::size_t>(v.source) * static_cast<std::size_t>(from.width) * 4;
            for (std::size_t x = 0; x < outW; ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (const Tap& h : across[x]) {
                    const std::uint8_t* p = src + static_cast<std::size_t>(h.source) * 4;
                    const float wa = h.weight * static_cast<float>(p[3]);
                    r += wa * static_cast<float>(p[0]);
                    g += wa * static_cast<float>(p[1]);
                    b += wa * static_cast<float>(p[2]);
                    a += wa;
                }
                float* s = &sum[x * 4];
                s[0] += v.weight * r;
                s[1] += v.weight * g;
                s[2] += v.weight * b;
                s[3] += v.weight * a;
            }
        }
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * outW * 4;
        for (std::size_t x = 0; x < outW; ++x) {
            const float* s = &sum[x * 4];
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            // Colour: the alpha-weighted mean; a fully transparent area has none.
            for (int c = 0; c < 3; ++c)
                dst[x * 4 + static_cast<std::size_t>(c)] = s[3] > 0 ? byte(s[c] / s[3]) : 0;
            dst[x * 4 + 3] = byte(s[3] / area);
        }
    }
    return out;
}

} // namespace eng

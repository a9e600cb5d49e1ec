#include "engine/resources/StandInImage.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

std::vector<std::uint8_t> StandInImage::pixels(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Lines a thirty-second of the short side, at least a pixel.
    const int line = std::max(1, std::min(w, h) / 32);
    // The diagonals in integer arithmetic: |x*h - y*w| is a pixel's distance
    // from the falling one times between max(w, h) and 1.42 times that, near
    // enough for a line of about the border's width.
    const long long wide = std::max(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool border = x < line || y < line || x >= w - line || y >= h - line;
            const long long down = std::llabs(static_cast<long long>(x) * h - static_cast<long long>(y) * w);
            const long long up =
                std::llabs(static_cast<long long>(x) * h - static_cast<long long>(h - 1 - y) * w);
            const bool cross = 2 * std::min(down, up) < line * wide;
            const bool check = ((x / kCheck) + (y / kCheck)) % 2 == 0;
            const Rgba& c = border || cross ? kInk : check ? kMagenta : kWhite;
            std::copy(c.begin(), c.end(), out.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
        }
    }
    return out;
}

} // namespace eng

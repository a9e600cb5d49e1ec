#pragma once
// The picture shown for an image no asset root could give: a box of
// magenta and white checks with a dark border and a cross corner to corner,
// opaque everywhere, so nobody mistakes it for art and a button drawn with it
// can still be seen and touched.
#include <array>
#include <cstdint>
#include <vector>

namespace eng {

struct StandInImage {
    using Rgba = std::array<std::uint8_t, 4>;
    static constexpr Rgba kMagenta{255, 0, 255, 255};
    static constexpr Rgba kWhite{255, 255, 255, 255};
    static constexpr Rgba kInk{40, 0, 40, 255}; // the border and the cross
    // Pixels a check is wide, at any size the box is drawn: big enough to read
    // as a pattern on a button, small enough that a thin bar shows two.
    static constexpr int kCheck = 16;

    // RGBA8, row 0 at the top, w*h*4 bytes; empty unless both sides are
    // positive.
    static std::vector<std::uint8_t> pixels(int w, int h);
};

} // namespace eng

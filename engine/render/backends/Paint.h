#pragma once
// What both painters draw with (SDL geometry on a GPU, our own rasteriser on
// the CPU): a colour, a blend mode, and a vertex.
#include "engine/core/Geometry.h"

#include <cstdint>

namespace eng {

// 0..255 per channel, straight (not premultiplied) alpha.
struct PaintColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const PaintColor&) const = default;
};

// Normal: source over (colour times alpha, plus what was there times one
// minus alpha). Add: colour times alpha added to what was there.
enum class PaintBlend { Normal, Add };

// One vertex: output pixels (origin top left, y down), texture coordinates
// 0..1 across the image (u right, v down) and a colour that multiplies it.
struct PaintVertex {
    Vec2 at;
    float u = 0.f, v = 0.f;
    PaintColor color;
};

} // namespace eng

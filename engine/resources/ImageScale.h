#pragma once
// Averages an image down to fewer pixels, for art drawn larger than it is
// shown. Each output pixel is the mean of the source area it covers (a box
// filter: whole source pixels, and the covered part of those on its edges),
// weighted by alpha, so the colour of a transparent pixel never bleeds into
// its neighbours: an edge half covered keeps its colour at half the alpha
// instead of darkening towards black.
#include "engine/resources/ImageSizes.h"

#include <cstdint>
#include <vector>

namespace eng {

// `rgba` holds from.width*from.height*4 bytes (RGBA8, straight alpha, row 0
// at the top); the result to.width*to.height*4. Each side of `to` must be
// 1..the side of `from`; otherwise, or when `rgba` is the wrong size, the
// result is empty.
std::vector<std::uint8_t> downscaleRgba(const std::vector<std::uint8_t>& rgba, PixelSize from, PixelSize to);

} // namespace eng

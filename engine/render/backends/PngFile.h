#pragma once
// Writing RGBA8 pixels as a PNG file (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// `rgba` holds w*h*4 bytes, the top row first. False when the sizes do not
// match or the file cannot be written (a partial file is removed).
bool writeRgbaPng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);

} // namespace eng

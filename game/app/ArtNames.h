#pragma once
// Numbered art: the prefix, the number in decimal and ".png" (a frame of an
// animation, one article of a shelf).
#include <string>
#include <string_view>

namespace chores {

inline std::string numberedImage(std::string_view prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    name += ".png";
    return name;
}

} // namespace chores

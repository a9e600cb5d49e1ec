/*
 * Reads colours from hex text and blends them channel by channel.
 */
#include "tools/assets/Rgb.h"

namespace tools {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Rgb> Rgb::parse(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    double ch[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Both digits make 0 to 255, scaled to 0..1: "#ff8000" gives 1, about 0.502 and 0.
        ch[i] = (hi * 16 + lo) / 255.0;
    }
    return Rgb{ch[0], ch[1], ch[2]};
}

Rgb Rgb::parseOr(std::string_view hex, Rgb fallback) {
    return parse(hex).value_or(fallback);
}

// t is not clamped, so values outside 0..1 can leave the channel range.
Rgb Rgb::mix(Rgb o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

} // namespace tools

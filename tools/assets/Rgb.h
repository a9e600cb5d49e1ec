#pragma once
// A colour as the painters use it: three channels 0..1.
#include <optional>
#include <string_view>

namespace tools {

struct Rgb {
    double r = 0, g = 0, b = 0;

    // "#rrggbb"; nothing for anything else.
    static std::optional<Rgb> parse(std::string_view hex);
    // `hex` when it parses, else `fallback`.
    static Rgb parseOr(std::string_view hex, Rgb fallback);

    // t = 0 gives this colour, t = 1 gives `other`.
    Rgb mix(Rgb other, double t) const;
    Rgb darker(double amount = 0.3) const { return mix({0, 0, 0}, amount); }
    Rgb lighter(double amount = 0.3) const { return mix({1, 1, 1}, amount); }
    // Perceived brightness 0..1, to pick a readable text colour.
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

namespace colours {
inline constexpr Rgb white{1, 1, 1};
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb ink{0.15, 0.12, 0.1};
inline constexpr Rgb gold{1.0, 0.8, 0.15};
inline constexpr Rgb red{0.9, 0.2, 0.15};
inline constexpr Rgb green{0.25, 0.7, 0.25};
inline constexpr Rgb blue{0.2, 0.45, 0.85};
inline constexpr Rgb grey{0.6, 0.6, 0.62};
} // namespace colours

} // namespace tools

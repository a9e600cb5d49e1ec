#pragma once
// The shortest text that reads back as the same float, as std::to_chars
// writes it: plain or scientific, whichever is shorter (plain on a tie),
// "1e-05", "0.25", "1e+05", "123.5". Traces and recorded sessions are
// compared byte for byte between builds, so a standard library without
// floating-point to_chars (the browser build's) makes the same text from
// printf's correctly rounded digits: the fewest that read back exactly.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace chores::host {

// The same text from printf's digits, which every standard library has.
inline std::string shortestFloatTextByPrintf(float v) {
    const std::string sign = std::signbit(v) ? "-" : "";
    if (std::isnan(v)) return sign + "nan";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0.f) return sign + "0";
    // d.ddde±XX with the fewest digits that read back as v (nine always do).
    char sci[32];
    for (int precision = 0; precision <= 8; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(std::fabs(v)));
        if (std::strtof(sci, nullptr) == std::fabs(v)) break;
    }
    const std::string text(sci);
    const std::size_t e = text.find('e');
    const std::string digits = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : "");
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int n = static_cast<int>(digits.size());
    // Plain: the digits with the point moved.
    std::string plain;
    if (exponent < 0)
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (n <= exponent + 1) {
        // A whole number is written out exactly, not padded with zeros
        // after its shortest digits: the same length, every digit true.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        plain = whole;
    } else
        plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    const std::string scientific = text.substr(0, e) + "e" + (exponent < 0 ? "-" : "+") +
                                   (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

inline std::string shortestFloatText(float v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    return shortestFloatTextByPrintf(v);
#endif
}

} // namespace chores::host

#pragma once
// What a message about a bad input may be, whatever the input held: a line
// short enough to read, of printable text, so a 10 MB word or escape codes
// in a script or on a command line never reach the terminal as they are.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace chores::fuzz {

// Longest message, in bytes: a few words around at most two quoted file
// names of 256 shown bytes each.
inline constexpr std::size_t kMaxMessageBytes = 1024;

inline bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n;
    }
    return true;
}

// The message as it would reach a terminal, made safe to print here.
inline std::string shown(std::string_view message) {
    std::string out;
    for (std::size_t i = 0; i < message.size() && out.size() < 200; ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + (message.size() > 200 ? "... (" + std::to_string(message.size()) + " bytes)" : "");
}

inline void checkMessage(std::string_view message) {
    bool printable = true;
    for (const char c : message) printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    const bool good =
        !message.empty() && message.size() <= kMaxMessageBytes && printable && validUtf8(message);
    if (!good) std::fprintf(stderr, "the message: %s\n", shown(message).c_str());
    FUZZ_CHECK(!message.empty());
    FUZZ_CHECK(message.size() <= kMaxMessageBytes);
    FUZZ_CHECK(printable);
    FUZZ_CHECK(validUtf8(message));
}

} // namespace chores::fuzz

#pragma once
// Text from a script or a command line as a message quotes it. Messages go
// to a terminal, so what a person could not have typed there on purpose is
// escaped, and a message stays a line long whatever it quotes:
//   - in single quotes, at most `most` bytes as shown (escapes included);
//     when there was more, "..." and the whole length follow the quote:
//     'xxxxxxxx'... (10485760 bytes);
//   - \\ and \' for a backslash and a quote; \t, \n, \r; \xHH for every other
//     control byte (NUL, escape, delete, the C1 controls U+0080 to U+009F)
//     and for every byte that is not part of valid UTF-8;
//   - valid UTF-8 otherwise as it stands, so "café" reads as café, and a
//     character is never cut in two.
#include <cstddef>
#include <string>
#include <string_view>

namespace chores::host {

// A few dozen: enough to recognise a word, short enough for one line.
inline constexpr std::size_t kQuotedMost = 40;
// File and folder names are shown longer: a name cut short says little.
inline constexpr std::size_t kQuotedPathMost = 256;

namespace detail {

// Length of the valid UTF-8 sequence at the start of `s` (2 to 4), or 0.
inline std::size_t utf8Length(std::string_view s) {
    struct Lead {
        unsigned char first, last; // lead bytes of this length
        std::size_t length;
        unsigned lowest;    // the smallest code point it may carry
        unsigned char bits; // of the lead byte that belong to the code point
    };
    constexpr Lead kLeads[] = {
        {0xC2, 0xDF, 2, 0x80, 0x1F},
        {0xE0, 0xEF, 3, 0x800, 0x0F},
        {0xF0, 0xF4, 4, 0x10000, 0x07},
    };
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (const Lead& lead : kLeads) {
        if (byte(0) < lead.first || byte(0) > lead.last) continue;
        if (s.size() < lead.length) return 0;
        unsigned cp = byte(0) & lead.bits;
        for (std::size_t i = 1; i < lead.length; ++i) {
            if ((byte(i) & 0xC0u) != 0x80u) return 0;
            cp = (cp << 6) | (byte(i) & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and beyond U+10FFFF are not UTF-8.
        if (cp < lead.lowest || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
        return lead.length;
    }
    return 0;
}

inline void appendHex(std::string& out, unsigned char c) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xFu];
}

// One ASCII byte: as it stands when printable, else escaped.
inline void appendAscii(std::string& out, unsigned char c) {
    constexpr struct {
        char c;
        const char* shown;
    } kEscapes[] = {{'\\', "\\\\"}, {'\'', "\\'"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}};
    for (const auto& e : kEscapes)
        if (c == static_cast<unsigned char>(e.c)) {
            out += e.shown;
            return;
        }
    if (c < 0x20 || c == 0x7F)
        appendHex(out, c);
    else
        out += static_cast<char>(c);
}

} // namespace detail

inline std::string quotedText(std::string_view text, std::size_t most = kQuotedMost) {
    // `most` bounds what is shown between the quotes, escapes included, so a
    // run of control bytes cannot stretch the line four times over.
    std::string out = "'";
    std::string piece;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : detail::utf8Length(text.substr(i));
        const std::size_t taken = n ? n : 1; // a byte that is no UTF-8 goes alone
        piece.clear();
        if (n == 1) {
            detail::appendAscii(piece, c);
        } else if (n == 0 || (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            // No UTF-8, or a C1 control: some terminals take U+009B for the
            // start of a command, as they take escape and '['.
            for (std::size_t k = i; k < i + taken; ++k)
                detail::appendHex(piece, static_cast<unsigned char>(text[k]));
        } else {
            piece.append(text.substr(i, n));
        }
        if (out.size() - 1 + piece.size() > most) break;
        out += piece;
        i += taken;
    }
    out += "'";
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace chores::host

/*
 * Turns tab-separated text into a list of asset entries that can be looked up by name or counted
 * by kind. Loading reads the whole file and hands it to the parser, which checks each row column
 * by column and appends an entry only when every check has passed. A bad row adds one message and
 * is skipped, so the caller gets the good rows and must look at the errors to know that others
 * were dropped.
 */
#include "tools/assets/Manifest.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace tools {

namespace {

constexpr int kMaxImageSide = 4096;     // pixels; nothing the game shows is larger than a few screens
constexpr double kMaxSoundSeconds = 60; // the music loop is the longest sound

// Keeps empty fields, so n tabs always give n + 1 columns: "a", tab, tab, "b" gives "a", "" and
// "b". The column count in parse relies on this.
std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.emplace_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

// A run of spaces separates only once, so no word is empty; text of nothing but spaces gives an
// empty list.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole text must be an integer that fits: "12" passes, while "12a", " 12" and "+12" fail. On
// failure out may already have changed, as "12a" stores 12.
bool readInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Drops one trailing "s", so "1.5s" and "1.5" both read as 1.5, and a lone "s" fails.
bool readSeconds(std::string_view s, double& out) {
    if (!s.empty() && s.back() == 's') s.remove_suffix(1);
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool isColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return false;
    return std::all_of(s.begin() + 1, s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

// Returns a reference, so the empty result has to be a static that outlives the call.
const std::string& AssetEntry::painter() const {
    static const std::string none;
    return look.empty() ? none : look.front();
}

// Word 0 of the look is the painter, so argument i is word i + 1. With two words, argument 0 is
// the second word and argument 1 gives the fallback. Adding to i, not subtracting from the size,
// avoids unsigned wrap-around on an empty look.
std::string AssetEntry::arg(std::size_t i, const std::string& fallback) const {
    return i + 1 < look.size() ? look[i + 1] : fallback;
}

bool Manifest::isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.front() == ' ' || name.back() == ' ')
        return false; // would not survive a copy through most tools
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // count as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The match is case-sensitive: "a.PNG" has no kind, and parse rejects its row.
std::optional<AssetKind> Manifest::kindForExtension(std::string_view name) {
    if (endsWith(name, ".png")) return AssetKind::Image;
    if (endsWith(name, ".plist")) return AssetKind::Particle;
    if (endsWith(name, ".m4a") || endsWith(name, ".mp3")) return AssetKind::Sound;
    if (endsWith(name, ".ttf")) return AssetKind::Font;
    return std::nullopt;
}

const char* Manifest::kindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Image:
        return "image";
    case AssetKind::Particle:
        return "particle";
    case AssetKind::Sound:
        return "sound";
    case AssetKind::Font:
        return "font";
    }
    return "?";
}

Manifest Manifest::parse(std::string_view text, std::vector<std::string>& errors) {
    Manifest m;
    std::set<std::string, std::less<>> seen;
    int lineNo = 0;
    std::size_t pos = 0;
    // With <=, the empty piece after a final newline is visited too and skipped as blank. At the
    // last line end is the text's size, so pos passes it and the loop stops.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& what) {
            errors.push_back("line " + std::to_string(lineNo) + ": " + what);
        };
        const std::vector<std::string> cols = splitTabs(line);
        if (cols.size() != 7) {
            fail("expected 7 tab-separated columns, found " + std::to_string(cols.size()));
            continue;
        }
        if (cols[0] == "name" && cols[1] == "kind") continue; // the header row

        AssetEntry e;
        e.line = lineNo;
        e.name = cols[0];
        if (!isPlainName(e.name)) {
            fail("\"" + e.name + "\" is not a plain file name");
            continue;
        }
        const auto kind = kindForExtension(e.name);
        const std::string& kindText = cols[1];
        if (!kind || kindText != kindName(*kind)) {
            fail("\"" + e.name + "\": kind \"" + kindText + "\" does not fit the file's extension");
            continue;
        }
        e.kind = *kind;
        if (e.kind == AssetKind::Image) {
            const std::size_t x = cols[2].find('x');
            // "64x32" splits at the first x into 64 and 32; "64x" fails because its second half is
            // empty.
            if (x == std::string::npos || !readInt(std::string_view(cols[2]).substr(0, x), e.width) ||
                !readInt(std::string_view(cols[2]).substr(x + 1), e.height) || e.width < 1 || e.height < 1 ||
                e.width > kMaxImageSide || e.height > kMaxImageSide) {
                fail("\"" + e.name + "\": image size \"" + cols[2] + "\" is not WxH");
                continue;
            }
        } else if (e.kind == AssetKind::Sound) {
            // Written as !(seconds > 0) so that "nan", which from_chars accepts, is rejected too;
            // "inf" fails the upper limit.
            if (!readSeconds(cols[2], e.seconds) || !(e.seconds > 0.0) || e.seconds > kMaxSoundSeconds) {
                fail("\"" + e.name + "\": duration \"" + cols[2] + "\" is not a number of seconds");
                continue;
            }
        }
        e.look = splitWords(cols[3]);
        if (e.look.empty()) {
            fail("\"" + e.name + "\": no look");
            continue;
        }
        if (cols[4] != "-" && !cols[4].empty()) {
            if (!isColour(cols[4])) {
                fail("\"" + e.name + "\": colour \"" + cols[4] + "\" is not #rrggbb");
                continue;
            }
            e.colour = cols[4];
        }
        if (cols[5] != "-") e.label = cols[5];
        e.why = cols[6];
        // This is the last check, so a row rejected earlier does not claim its name and a later
        // correct row can still use it. Among valid duplicates the first one stays.
        if (!seen.insert(e.name).second) {
            fail("\"" + e.name + "\" is listed twice");
            continue;
        }
        m.entries_.push_back(std::move(e));
    }
    return m;
}

Manifest Manifest::load(const std::string& path, std::vector<std::string>& errors) {
    // Binary mode leaves line ends untouched; parse strips the carriage return itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), errors);
}

// The pointer refers into the manifest's own list, so it must not be used after the manifest is
// gone. An unknown name gives null.
const AssetEntry* Manifest::find(std::string_view name) const {
    for (const AssetEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::size_t Manifest::count(AssetKind kind) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [kind](const AssetEntry& e) { return e.kind == kind; }));
}

} // namespace tools

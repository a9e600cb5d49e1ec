#pragma once
// Command-line pieces the desktop player and the runner share.
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace chores::host {

// A whole number in [lo, hi] and nothing else; false leaves `out` alone.
template <class T> bool parseWhole(const std::string& s, T& out, T lo, T hi) {
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "WxH", each side 1..maxSide.
inline bool parseSize(const std::string& s, int& w, int& h, int maxSide) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return parseWhole(s.substr(0, x), w, 1, maxSide) && parseWhole(s.substr(x + 1), h, 1, maxSide);
}

// Asset roots in search order: the user's art first, then the generated
// placeholder pack when it exists.
inline std::vector<std::string> assetRoots(const std::string& userDir, const std::string& pack) {
    std::vector<std::string> roots;
    if (!userDir.empty()) roots.push_back(userDir);
    std::error_code ec;
    if (!pack.empty() && std::filesystem::is_directory(pack, ec)) roots.push_back(pack);
    return roots;
}

} // namespace chores::host

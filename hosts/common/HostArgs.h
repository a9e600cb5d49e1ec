#pragma once
// Command-line pieces the desktop player and the runner share.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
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

// Walks a command line; an option's value is the next argument.
class ArgCursor {
  public:
    explicit ArgCursor(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    // The current argument; advances past it.
    const std::string& take() { return args_[i_++]; }
    // The value of option `option`; false (and `error` set) when none is left.
    bool value(const std::string& option, std::string& v, std::string& error) {
        if (done()) {
            error = option + " needs a value";
            return false;
        }
        v = take();
        return true;
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

// The values of --seed and --size, with the messages both hosts print.
inline bool parseSeedArg(const std::string& v, std::uint64_t& seed, std::string& error) {
    if (parseWhole<std::uint64_t>(v, seed, 0, std::numeric_limits<std::int64_t>::max())) return true;
    error = "--seed: '" + v + "' is not a whole number from 0 to 2^63-1";
    return false;
}

inline bool parseSizeArg(const std::string& v, int& w, int& h, int maxSide, std::string& error) {
    if (parseSize(v, w, h, maxSide)) return true;
    error = "--size: '" + v + "' is not WxH with sides from 1 to " + std::to_string(maxSide);
    return false;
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

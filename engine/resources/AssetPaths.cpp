#include "engine/resources/AssetPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace eng {

bool AssetPaths::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    // Walk the '/'-separated parts. An empty part ("a//b", "dir/") is refused
    // too: it only ever comes from string building gone wrong.
    std::string_view rest(name);
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

std::optional<std::string> AssetPaths::resolve(const std::string& name) const {
    if (!isSafeName(name)) return std::nullopt;
    for (const std::string& root : roots_) {
        // An empty root would turn the name into a path relative to wherever
        // the process happens to run; it names no folder, so skip it.
        if (root.empty()) continue;
        std::string full = root;
        if (full.back() != '/') full += '/';
        full += name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return std::nullopt;
}

std::optional<std::string> AssetPaths::read(const std::string& name) const {
    const auto full = resolve(name);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace eng

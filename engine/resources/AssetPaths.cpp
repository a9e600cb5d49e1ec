#include "engine/resources/AssetPaths.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

std::string overLimit(std::uintmax_t bytes) {
    return "is " + std::to_string(bytes) + " bytes, over the limit of " +
           std::to_string(AssetPaths::kMaxFileBytes >> 20) + " MiB";
}

} // namespace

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

std::vector<std::string> AssetPaths::findAll(const std::string& name) const {
    std::vector<std::string> found;
    if (!isSafeName(name)) return found;
    for (const std::string& root : roots_) {
        // An empty root would turn the name into a path relative to wherever
        // the process happens to run; it names no folder, so skip it.
        if (root.empty()) continue;
        std::string full = root;
        if (full.back() != '/') full += '/';
        full += name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) found.push_back(std::move(full));
    }
    return found;
}

std::optional<std::string> AssetPaths::resolve(const std::string& name) const {
    std::vector<std::string> found = findAll(name);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<std::string> AssetPaths::read(const std::string& name) const {
    const auto full = resolve(name);
    if (!full) return std::nullopt;
    return readFile(*full).bytes;
}

AssetPaths::FileRead AssetPaths::readFile(const std::string& path, std::size_t atMost) {
    FileRead r;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.problem = "cannot be read (" + ec.message() + ")";
        return r;
    }
    if (size > kMaxFileBytes) {
        r.problem = overLimit(size);
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.problem = "cannot be opened";
        return r;
    }
    // A whole file is read one byte past the size we were told: a file
    // still growing is refused too, rather than read without end.
    const bool whole = atMost >= size;
    std::string bytes(whole ? static_cast<std::size_t>(size) + 1 : atMost, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        r.problem = "cannot be read";
        return r;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (whole && bytes.size() > size) {
        r.problem = "grew while it was read";
        return r;
    }
    r.bytes = std::move(bytes);
    return r;
}

} // namespace eng

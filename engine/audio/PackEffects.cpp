/*
 * Finds the sound effects of a pack: inPack() reads the manifest from the folder and parse()
 * filters its rows. Rows and columns are views into the manifest text; only accepted names are
 * copied, so the result does not depend on that text staying alive.
 */
#include "engine/audio/PackEffects.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/ImageSizes.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace eng {

namespace {

constexpr size_t kColumnsRead = 4; // name, kind, size, look

// The first columns of a manifest row; those the row lacks are empty.
std::array<std::string_view, kColumnsRead> leadingColumns(std::string_view row) {
    std::array<std::string_view, kColumnsRead> columns{};
    for (auto& column : columns) {
        // With no tab left, npos is capped to the row's size: this column takes the remainder and
        // the later ones come out empty.
        const size_t tab = std::min(row.find('\t'), row.size());
        column = row.substr(0, tab);
        row.remove_prefix(std::min(tab + 1, row.size()));
    }
    return columns;
}

bool isMusic(std::string_view look) {
    // Compares the first word only: "music loop" counts, "musical" does not.
    return look.substr(0, look.find(' ')) == "music";
}

} // namespace

std::vector<std::string> PackEffects::parse(std::string_view manifest) {
    std::vector<std::string> names;
    std::unordered_set<std::string_view> seen; // views into `manifest`
    for (size_t at = 0; at < manifest.size();) {
        const size_t end = std::min(manifest.find('\n', at), manifest.size());
        std::string_view row = manifest.substr(at, end - at);
        // Skips the newline; after a last line without one this is size + 1, which still ends the
        // loop.
        at = end + 1;
        if (row.ends_with('\r')) row.remove_suffix(1);
        if (row.empty() || row.front() == '#') continue;
        const auto [name, kind, size, look] = leadingColumns(row);
        if (kind != "sound" || name.empty() || isMusic(look)) continue;
        if (seen.insert(name).second) names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> PackEffects::inPack(const std::string& dir) {
    if (dir.empty()) return {};
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + ImageSizes::kPackFile;
    const AssetPaths::FileRead read = AssetPaths::readFile(path);
    if (!read.bytes) {
        verboseOnce("no sound list: " + path + " " + read.problem +
                    "; each effect is decoded at its first play");
        return {};
    }
    return parse(*read.bytes);
}

} // namespace eng

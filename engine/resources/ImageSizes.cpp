/*
 * Turns manifest text into a lookup from image name to pixel size. inPack() loads the file and
 * hands its bytes to parse(), which cuts columns off each line and stores the rows that pass
 * through set(), for find() to look up. A malformed row is skipped without stopping the rest.
 */
#include "engine/resources/ImageSizes.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/PngReader.h"

#include <charconv>

namespace eng {

namespace {

// The next tab-separated column of `line`, removed from it.
std::string_view takeColumn(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    const std::string_view column = line.substr(0, tab);
    // Without a tab the line becomes empty, so a short row yields empty later columns and fails
    // the checks in parse().
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return column;
}

bool readSide(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole column must be digits: in "200x200x3" the height part "200x3" stops at the x and
    // is refused.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= kMaxPngSide;
}

} // namespace

ImageSizes ImageSizes::parse(std::string_view manifest) {
    ImageSizes sizes;
    while (!manifest.empty()) {
        const std::size_t newline = manifest.find('\n');
        std::string_view line = manifest.substr(0, newline);
        manifest.remove_prefix(newline == std::string_view::npos ? manifest.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string_view name = takeColumn(line);
        const std::string_view kind = takeColumn(line);
        const std::string_view size = takeColumn(line);
        const std::size_t x = size.find('x');
        PixelSize px;
        if (kind != "image" || name.empty() || x == std::string_view::npos ||
            !readSide(size.substr(0, x), px.width) || !readSide(size.substr(x + 1), px.height))
            continue;
        // A repeated name keeps its last valid row.
        sizes.set(std::string(name), px);
    }
    return sizes;
}

ImageSizes ImageSizes::inPack(const std::string& dir) {
    if (dir.empty()) return {};
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + kPackFile;
    const AssetPaths::FileRead read = AssetPaths::readFile(path);
    if (!read.bytes) {
        verboseOnce("no image sizes: " + path + " " + read.problem + "; a damaged image has no stand-in");
        return {};
    }
    return parse(*read.bytes);
}

const PixelSize* ImageSizes::find(const std::string& name) const {
    const auto it = sizes_.find(name);
    // Points into the map: later insertions leave it valid, but it must not outlive this object.
    return it == sizes_.end() ? nullptr : &it->second;
}

} // namespace eng

#include "tools/assets/BundledFont.h"

#include <filesystem>
#include <system_error>

namespace tools {

const std::vector<std::string>& BundledFont::candidates() {
    // Debian ships Comic Neue as OpenType; FreeType and SDL_ttf read either
    // flavour whatever the file is called.
    static const std::vector<std::string> names{"ComicNeue-Bold.ttf", "ComicNeue-Bold.otf",
                                                "DejaVuSans-Bold.ttf"};
    return names;
}

std::string BundledFont::locate(const std::vector<std::string>& roots) {
    for (const std::string& wanted : candidates()) {
        for (const std::string& root : roots) {
            std::error_code ec;
            std::filesystem::recursive_directory_iterator it(
                root, std::filesystem::directory_options::skip_permission_denied, ec);
            if (ec) continue;
            // Sorted picks would cost a full listing; fonts have unique names,
            // so the first hit is as good as any.
            for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
                if (ec) break;
                if (it->path().filename() == wanted && it->is_regular_file(ec)) return it->path().string();
            }
        }
    }
    return {};
}

bool BundledFont::looksLikeFont(const std::string& bytes) {
    if (bytes.size() < 12) return false;
    const std::string_view tag(bytes.data(), 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}

} // namespace tools

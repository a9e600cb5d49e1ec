#pragma once
// The child-friendly face we ship as "Cheeseburger" and letter our
// placeholder art with: Comic Neue Bold from Debian's fonts-comic-neue,
// else DejaVu Sans Bold from fonts-dejavu-core.
#include <string>
#include <vector>

namespace tools {

class BundledFont {
  public:
    // Full path of the first candidate found under `roots` (searched
    // recursively), or empty when none is installed.
    static std::string locate(const std::vector<std::string>& roots = {"/usr/share/fonts"});
    // The file names we look for, best first.
    static const std::vector<std::string>& candidates();
    // True when `bytes` start like a TrueType or OpenType font.
    static bool looksLikeFont(const std::string& bytes);
};

} // namespace tools

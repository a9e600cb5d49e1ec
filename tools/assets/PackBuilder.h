#pragma once
// Builds the whole placeholder pack from a manifest into one folder, on
// several threads. Every file is written under a temporary name and
// renamed into place, so an interrupted build never leaves half a file
// under a real name.
#include "tools/assets/Manifest.h"

#include <string>
#include <vector>

namespace tools {

struct BuildOptions {
    std::string outDir;
    std::string fontPath; // the face copied to the font file and used for labels
    std::string espeak;   // espeak-ng to speak voice prompts; empty plays tones instead
    int threads = 2;
};

struct BuildResult {
    int images = 0, particles = 0, sounds = 0, fonts = 0;
    int spoken = 0;                  // voice prompts spoken by espeak-ng
    int toned = 0;                   // voice prompts that fell back to a tone
    std::vector<std::string> errors; // one line per file that could not be made
    bool ok() const { return errors.empty(); }
};

class PackBuilder {
  public:
    // Rows the builder cannot make (an unknown painter or recipe), one
    // message each; empty when the whole manifest can be built.
    static std::vector<std::string> validate(const Manifest& manifest);
    static BuildResult build(const Manifest& manifest, const BuildOptions& options);
};

} // namespace tools

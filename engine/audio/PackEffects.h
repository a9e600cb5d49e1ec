#pragma once
// The sound effects a pack's manifest lists, by file name. The game may play
// any of them at any moment, so a host hands them all to the audio engine
// to decode when it loads the pack (AudioEngine::preloadEffects).
//
// Read from the manifest's own text, which every generated pack carries as
// ImageSizes::kPackFile: tab-separated rows of at least
//
//   name  kind  size  look          e.g.  button.m4a  sound  0.15  effect click
//
// Rows of kind "sound" are taken, except those whose look is "music": the
// background track streams as it plays and is never decoded whole. Comments
// ('#'), blank lines and every other kind are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PackEffects {
  public:
    // Names in manifest order, each once.
    static std::vector<std::string> parse(std::string_view manifest);
    // The effects of the manifest in the pack folder `dir`; none (said when
    // verbose) when it has no manifest.
    static std::vector<std::string> inPack(const std::string& dir);
};

} // namespace eng

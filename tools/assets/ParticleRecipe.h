#pragma once
// Particle files for the pack: each manifest row names a recipe (the
// character of the effect) and the particle image it uses, and takes its
// colour from the row. The text is a property list in the particle format
// the engine reads, keys in a fixed order so every build writes the same
// bytes.
#include "tools/assets/Manifest.h"

#include <string>

namespace tools {

class ParticleRecipe {
  public:
    // Recipes: burst (stars flying out and falling), sparkle (twinkles that
    // never stop), fall (stars raining down), orbit (stars circling the
    // emitter), pop (a short sparkle), juice (a spray of drops that falls
    // fast), dust (puffs that swell and fade).
    static bool knows(const std::string& recipe);
    // The property list text for `entry`; empty when the recipe is unknown.
    static std::string build(const AssetEntry& entry);
    // The particle image the entry's file names (look argument 0).
    static std::string texture(const AssetEntry& entry) { return entry.arg(0); }
};

} // namespace tools

#pragma once
// Jingles, effects and the music loop of the pack, synthesised from tones,
// chirps and noise. Mono float samples at kRate, peaks at kPeak. The same
// recipe, length and seed always give the same samples.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class SoundSynth {
  public:
    static constexpr int kRate = 44100;  // frames per second
    static constexpr float kPeak = 0.8f; // headroom for the encoders

    // Recipes: tone (a two-note bleep, the voice stand-in), click, chime,
    // kaching, thump, rattle, crackle, gulp, burp, spit, whoosh, swoosh,
    // slice, blast, hum, roll, squish, brush, music. Loops (rattle, swoosh,
    // hum, roll, squish, brush, music) keep a steady level to the last
    // sample so they repeat without a gap.
    static bool knows(const std::string& recipe);
    // `seconds` of the recipe; `seed` varies the noise and, for tone, the
    // pitch. Empty when the recipe is unknown or the length is not positive.
    static std::vector<float> make(const std::string& recipe, double seconds, std::uint32_t seed);
    // Scales `samples` so the loudest is at kPeak (silence stays silence).
    static void normalise(std::vector<float>& samples);
};

} // namespace tools

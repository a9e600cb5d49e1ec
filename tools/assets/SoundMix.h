#pragma once
// The pack's mix: every sound is brought to the loudness of its kind before
// it is encoded, so speech stands clearly above the music, effects sit near
// the speech, and nothing comes near full scale once decoded.
#include <string>
#include <vector>

namespace tools {

class SoundMix {
  public:
    static constexpr double kSpeech = -16.0;  // LUFS, voice prompts (spoken or their tones)
    static constexpr double kEffects = -16.0; // LUFS, effects and jingles
    static constexpr double kMusic = -24.0;   // LUFS, 8 LU under the speech
    // No decoded sound of the pack peaks above this (dBTP).
    static constexpr double kCeiling = -1.0;
    // The peak the samples are held to before encoding: AAC and MP3 swing
    // a little past the waveform they are given.
    static constexpr double kEncodeCeiling = -2.0;
    // At most this much is taken off the peaks to reach the target; a sound
    // whose peaks stand further out ends quieter instead of squashed.
    static constexpr double kMaxLimitDb = 8.0;

    // The target of a sound of the manifest's look ("voice", "music",
    // "effect", "jingle").
    static double target(const std::string& look);

    // Holds the waveform, between the samples too, within `ceilingDbtp`:
    // the gain eases down over a few milliseconds ahead of each peak and
    // back up over some 50 ms after it, so words and bangs keep
    // their shape.
    static void limit(std::vector<float>& mono, int rate, double ceilingDbtp);
    // Scales (and where needed limits) `mono` to `targetLufs` with its true
    // peak at most `ceilingDbtp`. Gains are rounded to 0.01 dB, so a
    // last-bit difference in a measurement does not change the pack's
    // bytes. Returns the loudness reached; silence is left as it is.
    static double normalise(std::vector<float>& mono, int rate, double targetLufs, double ceilingDbtp);

    // How near the decoded file's loudness must come to its target (LU).
    static constexpr double kTolerance = 0.25;

    // Mixes `mono` for `look` and encodes it to `path` (see SoundEncoder),
    // then decodes the file and measures it: should the encoder have moved
    // its loudness off the target, or pushed a peak past kCeiling, the
    // sound is mixed and encoded again. Empty on success, else what went
    // wrong (no file is then left).
    static std::string write(const std::string& path, const std::vector<float>& mono, int rate,
                             const std::string& look);
};

} // namespace tools

#pragma once
// Spoken voice prompts, by running espeak-ng (when it is installed) into a
// WAV file and reading that back.
#include "tools/assets/WavFile.h"

#include <optional>
#include <string>

namespace tools {

class Speech {
  public:
    // Full path of espeak-ng found on PATH, or empty.
    static std::string findEspeak();
    // `text` spoken by `espeak` into samples, using `scratchWav` as its
    // output file (removed afterwards). Nothing when the program fails.
    // Runs the program directly, never through a shell, so any text is safe.
    static std::optional<PcmClip> speak(const std::string& espeak, const std::string& text,
                                        const std::string& scratchWav);
    // Cuts the quiet before the first and after the last sample louder than
    // `threshold` (of the loudest), keeping kMarginSeconds either side: the
    // speaker pads its output, and a prompt should start on its cue.
    static void trimSilence(PcmClip& clip, float threshold = 0.02f);
    static constexpr double kMarginSeconds = 0.03;
};

} // namespace tools

#pragma once
// How loud a sound is, measured the way broadcast loudness meters do
// (ITU-R BS.1770 integrated loudness, in LUFS), and how high it peaks.
//
// Integrated loudness: the samples pass the K-weighting filter (a high
// shelf of about +4 dB above 2 kHz, then a high-pass near 38 Hz), are
// cut into blocks of 400 ms that start every 100 ms, and the mean square
// of each block becomes a loudness -0.691 + 10 log10(z). Blocks under
// -70 LUFS are dropped (silence), then blocks more than 10 LU under the
// mean of the rest; the mean square of what is left is the loudness.
//
// A sound shorter than one block (a click, a stamp) is measured as one
// block of 400 ms with silence after it: what a meter's 400 ms window
// shows as the sound passes, and what the ear hears as well, since it too
// adds up a short sound's energy over a few hundred milliseconds. Codec
// padding added after such a sound then changes nothing.
#include <array>
#include <vector>

namespace tools {

class Loudness {
  public:
    static constexpr double kBlockSeconds = 0.4;
    static constexpr double kStepSeconds = 0.1;
    static constexpr double kAbsoluteGate = -70.0; // LUFS
    static constexpr double kRelativeGate = -10.0; // LU under the mean of the blocks above the absolute gate

    // One second-order section: y = b0 x + b1 x' + b2 x'' - a1 y' - a2 y''.
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    // The two stages of the K-weighting filter at `rate` frames per second,
    // derived from their analogue prototypes so that any rate works.
    static std::array<Biquad, 2> kWeighting(int rate);

    // Integrated loudness of mono samples at `rate`, in LUFS; minus
    // infinity when no block passes the gates (silence, no samples, no rate).
    static double integrated(const std::vector<float>& mono, int rate);
    // The loudest sample in dBFS (1.0 is 0 dBFS); minus infinity for silence.
    static double samplePeak(const std::vector<float>& mono);
    // The loudest point of the waveform between the samples too, found by
    // 4x oversampling, in dBTP: what a converter may swing to, where the
    // sample peak can read up to 3 dB lower.
    static double truePeak(const std::vector<float>& mono);
    // Per sample, the largest magnitude of the oversampled waveform from
    // that sample up to (not including) the next one.
    static std::vector<double> truePeakEnvelope(const std::vector<float>& mono);
};

} // namespace tools

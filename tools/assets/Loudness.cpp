#include "tools/assets/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tools {

namespace {

constexpr double kNoLevel = -std::numeric_limits<double>::infinity();

double blockLoudness(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kNoLevel;
}

double decibels(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : kNoLevel;
}

struct Section {
    Loudness::Biquad c;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Taps each side of an interpolated point: within a tenth of a dB on
// anything up to 0.36 of the sample rate (16 kHz at 44.1 kHz).
constexpr int kHalfTaps = 8;
constexpr int kOversample = 4;

// Windowed-sinc weights of the samples around a point `phase / 4` of the
// way from sample n to n + 1: weights[k] belongs to sample n - kHalfTaps + 1 + k.
std::array<double, 2 * kHalfTaps> interpolator(int phase) {
    std::array<double, 2 * kHalfTaps> w{};
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
        const double d = static_cast<double>(phase) / kOversample - (k - kHalfTaps + 1);
        const double sinc = d == 0 ? 1.0 : std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
        const double hann = 0.5 * (1 + std::cos(std::numbers::pi * d / kHalfTaps));
        w[static_cast<std::size_t>(k)] = sinc * hann;
    }
    return w;
}

} // namespace

std::array<Loudness::Biquad, 2> Loudness::kWeighting(int rate) {
    // The shelf models the acoustic effect of the head; the high-pass is
    // the revised low-frequency B-curve. The constants are those of the
    // analogue prototypes whose 48 kHz bilinear transforms the standard
    // tables.
    const double fs = rate;
    Biquad shelf{};
    {
        constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, gainDb / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    Biquad highPass{};
    {
        constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1 + k / q + k * k;
        highPass = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    return {shelf, highPass};
}

double Loudness::integrated(const std::vector<float>& mono, int rate) {
    if (mono.empty() || rate <= 0) return kNoLevel;
    const auto stages = kWeighting(rate);
    Section a{stages[0]}, b{stages[1]};
    // Sums of the weighted squares of each 100 ms step; a block is four steps.
    const auto step = static_cast<std::size_t>(std::max(1L, std::lround(kStepSeconds * rate)));
    constexpr auto kStepsPerBlock = static_cast<std::size_t>(kBlockSeconds / kStepSeconds + 0.5);
    std::vector<double> steps((mono.size() + step - 1) / step, 0.0);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double y = b.step(a.step(mono[i]));
        steps[i / step] += y * y;
    }
    const double blockFrames = static_cast<double>(step * kStepsPerBlock);
    std::vector<double> blocks; // mean squares
    if (mono.size() < step * kStepsPerBlock) {
        // Shorter than a block: one block, the rest of it silence.
        double sum = 0;
        for (double s : steps) sum += s;
        blocks.push_back(sum / blockFrames);
    } else {
        // Only whole blocks: a last step cut short is no step.
        const std::size_t whole = mono.size() / step;
        for (std::size_t first = 0; first + kStepsPerBlock <= whole; ++first) {
            double sum = 0;
            for (std::size_t k = 0; k < kStepsPerBlock; ++k) sum += steps[first + k];
            blocks.push_back(sum / blockFrames);
        }
    }
    auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double z : blocks) {
            if (blockLoudness(z) > gate) {
                sum += z;
                ++n;
            }
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double loud = gatedMean(kAbsoluteGate);
    if (!(loud > 0)) return kNoLevel;
    const double relative = std::max(kAbsoluteGate, blockLoudness(loud) + kRelativeGate);
    return blockLoudness(gatedMean(relative));
}

double Loudness::samplePeak(const std::vector<float>& mono) {
    float peak = 0;
    for (float s : mono) peak = std::max(peak, std::fabs(s));
    return decibels(peak);
}

std::vector<double> Loudness::truePeakEnvelope(const std::vector<float>& mono) {
    const std::size_t n = mono.size();
    std::vector<double> env(n);
    for (std::size_t i = 0; i < n; ++i) env[i] = std::fabs(mono[i]);
    // The samples padded with silence either side, so every point sees all
    // its taps.
    std::vector<double> padded(n + 2 * kHalfTaps, 0.0);
    std::copy(mono.begin(), mono.end(), padded.begin() + kHalfTaps);
    for (int phase = 1; phase < kOversample; ++phase) {
        const auto w = interpolator(phase);
        for (std::size_t i = 0; i < n; ++i) {
            // Taps for samples i - kHalfTaps + 1 .. i + kHalfTaps.
            const double* x = padded.data() + i + 1;
            double v = 0;
            for (std::size_t k = 0; k < w.size(); ++k) v += w[k] * x[k];
            env[i] = std::max(env[i], std::fabs(v));
        }
    }
    return env;
}

double Loudness::truePeak(const std::vector<float>& mono) {
    const std::vector<double> env = truePeakEnvelope(mono);
    return decibels(env.empty() ? 0.0 : *std::max_element(env.begin(), env.end()));
}

} // namespace tools

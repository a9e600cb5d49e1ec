#include "tools/assets/SoundMix.h"

#include "tools/assets/AudioProbe.h"
#include "tools/assets/Loudness.h"
#include "tools/assets/SoundEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {

namespace {

// Gains in whole hundredths of a dB; `up` rounds away from zero instead of
// to the nearest, for a cut that must be at least so deep.
double hundredths(double db, bool up = false) {
    return (up ? std::ceil(db * 100) : std::round(db * 100)) / 100;
}

std::vector<float> scaled(const std::vector<float>& mono, double db) {
    const auto g = static_cast<float>(std::pow(10.0, db / 20));
    std::vector<float> out(mono);
    for (float& s : out) s *= g;
    return out;
}

} // namespace

double SoundMix::target(const std::string& look) {
    if (look == "voice") return kSpeech;
    if (look == "music") return kMusic;
    return kEffects;
}

void SoundMix::limit(std::vector<float>& mono, int rate, double ceilingDbtp) {
    if (mono.empty() || rate <= 0) return;
    const double attack = 1.5 * 1000.0 / rate;   // dB a sample: 1.5 dB a millisecond
    const double release = 0.12 * 1000.0 / rate; // 6 dB in 50 ms
    const std::size_t n = mono.size();
    // The gain (dB) each sample needs on its own, then eased: the drops
    // start ahead of the peaks (backwards) and the recoveries are slow
    // (forwards). Both passes only ever lower a gain, so every sample stays
    // within the ceiling.
    // A sample's need counts the swing between it and its neighbours.
    std::vector<double> gain = Loudness::truePeakEnvelope(mono);
    double before = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::max(before, gain[i]);
        before = gain[i];
        gain[i] = a > 0 ? std::min(0.0, ceilingDbtp - 20 * std::log10(a)) : 0.0;
    }
    for (std::size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
    for (std::size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + release);
    for (std::size_t i = 0; i < n; ++i)
        if (gain[i] < 0) mono[i] *= static_cast<float>(std::pow(10.0, gain[i] / 20));
}

double SoundMix::normalise(std::vector<float>& mono, int rate, double targetLufs, double ceilingDbtp) {
    const double start = Loudness::integrated(mono, rate);
    if (!std::isfinite(start)) return start;
    const double peak = Loudness::truePeak(mono);
    const double most = hundredths(ceilingDbtp + kMaxLimitDb - peak);
    double gain = std::min(hundredths(targetLufs - start), most);
    std::vector<float> out;
    double reached = start;
    bool limited = false;
    // Limiting takes a little loudness off with the peaks: give that back
    // and limit again, until the target or the most gain is reached.
    for (int pass = 0; pass < 4; ++pass) {
        out = scaled(mono, gain);
        limited = peak + gain > ceilingDbtp;
        if (limited) limit(out, rate, ceilingDbtp);
        reached = Loudness::integrated(out, rate);
        const double next = std::min(hundredths(gain + targetLufs - reached), most);
        if (next <= gain) break;
        gain = next;
    }
    // The limiter eases its gain, so the waveform between the samples may
    // still swing a little past the ceiling: that comes off the whole.
    const double over = limited ? Loudness::truePeak(out) - ceilingDbtp : 0.0;
    if (over > 0) {
        const double cut = hundredths(over, true);
        out = scaled(out, -cut);
        reached -= cut;
    }
    mono = std::move(out);
    return reached;
}

std::string SoundMix::write(const std::string& path, const std::vector<float>& mono, int rate,
                            const std::string& look) {
    // What the game plays is the decoded file, and that is what is measured:
    // an encoder's delay and padding move a short sound against the 100 ms
    // steps of the meter, and its rounding swings peaks a little higher.
    // So the file is decoded, measured, and made again until it meets both.
    const double target = SoundMix::target(look);
    double aim = target, ceiling = kEncodeCeiling;
    for (int attempt = 0; attempt < 6; ++attempt) {
        std::vector<float> mixed(mono);
        const double reached = normalise(mixed, rate, aim, ceiling);
        if (std::string e = SoundEncoder::write(path, mixed, rate); !e.empty()) return e;
        const auto decoded = AudioProbe::samples(path);
        if (!decoded) break;
        const double peak = Loudness::truePeak(decoded->mono);
        if (peak > kCeiling) {
            ceiling = hundredths(ceiling - (peak - kCeiling) - 0.1, true);
            continue;
        }
        const double loudness = Loudness::integrated(decoded->mono, decoded->rate);
        // Done when on target, or when the peaks allow no more.
        if (!std::isfinite(loudness) || std::fabs(loudness - target) <= kTolerance ||
            reached < aim - kTolerance)
            return {};
        aim = hundredths(aim + target - loudness);
    }
    std::remove(path.c_str());
    return "the encoded sound does not decode within the ceiling";
}

} // namespace tools

/*
 * Builds sounds sample by sample. A recipe name is turned into a function of time, which make
 * calls once per output sample with the time, the full length and one shared noise source, before
 * scaling the result to a fixed peak. Filters and running phases live inside that function, so it
 * has to be called in time order, in steps of kDt, and made anew for each sound. The noise is a
 * plain integer generator, so equal inputs repeat the same sequence.
 */
#include "tools/assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tools {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / SoundSynth::kRate;

struct Noise {
    std::uint32_t s;
    // Uniform in [-1, 1).
    double next() {
        // A xorshift step. A state of 0 would stay 0 for good, so the seed must not be 0.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 2147483648.0) - 1.0;
    }
};

// A resonant band-pass (state-variable filter); `hz` may change per sample.
struct Band {
    double low = 0, band = 0;
    double step(double in, double hz, double q = 0.5) {
        // The centre is capped at a sixth of the rate, 7350 Hz, where f reaches 1; much higher
        // values would make the filter unstable. A smaller q damps less and rings longer.
        const double f =
            2 * std::sin(std::numbers::pi * std::min(hz, SoundSynth::kRate / 6.0) / SoundSynth::kRate);
        // The order matters: low moves on the old band, then high uses the new low, and band the
        // new high.
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        return band;
    }
};

struct LowPass {
    double y = 0;
    double step(double in, double hz) {
        // The share of the gap to the input closed in one sample: about 0.042 at 300 Hz, nearer 1
        // for higher cutoffs.
        const double a = 1 - std::exp(-kTwoPi * hz * kDt);
        y += a * (in - y);
        return y;
    }
};

double decay(double t, double tau) {
    // Down to 37% after tau seconds. A negative t gives more than 1, so callers whose sound starts
    // late must mute the time before it.
    return std::exp(-t / tau);
}
double attack(double t, double len) {
    return t < len ? t / len : 1.0;
}
double midiHz(double note) {
    // Note 69 is 440 Hz and 12 notes double it: 84 gives about 1046.5 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// A plucked-bell voice: a sine with a quieter octave, decaying.
double bell(double t, double hz, double tau) {
    // Lets a recipe add up bells that have not started yet.
    if (t < 0) return 0;
    return (std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * hz * 2.01 * t)) * decay(t, tau) *
           attack(t, 0.004);
}

using Fill = std::function<double(double t, double len, Noise& n)>;

// Each recipe is a function of time (and a noise source); stateful filters
// live in the lambdas' captures.
Fill recipeFor(const std::string& r, std::uint32_t seed) {
    if (r == "tone") {
        // Seed 3 gives note 65 for the first half and 70 for the second.
        const double base = 62 + seed % 12; // a different pitch per prompt
        return [base](double t, double len, Noise&) {
            const double hz = midiHz(t < len / 2 ? base : base + 5);
            // Time within the current half, so each note gets its own rise and a 20 ms fade. The
            // level is near zero where the pitch jumps, which hides the break in the wave.
            const double local = std::fmod(t, len / 2);
            return std::sin(kTwoPi * hz * t) * attack(local, 0.01) * std::min(1.0, (len / 2 - local) / 0.02);
        };
    }
    if (r == "click")
        return [ph = 0.0](double t, double, Noise&) mutable {
            // The phase is summed step by step, because sin(hz * t) would bend the pitch wrongly
            // while hz changes. Here it falls from 900 to 400 Hz in 0.2 s and stays there.
            ph += kTwoPi * (900 - 2500 * std::min(t, 0.2)) * kDt;
            return std::sin(ph) * decay(t, 0.03) * attack(t, 0.002);
        };
    if (r == "chime")
        return [](double t, double, Noise&) {
            const double notes[] = {84, 88, 91, 96};
            double v = 0;
            for (int k = 0; k < 4; ++k) v += bell(t - k * 0.09, midiHz(notes[k]), 0.25);
            return v;
        };
    if (r == "kaching")
        return [lp = LowPass{}](double t, double, Noise& n) mutable {
            const double rattle = t < 0.12 ? lp.step(n.next(), 3000) * decay(t, 0.05) : 0;
            return rattle * 2 + bell(t - 0.1, 2093, 0.3) + bell(t - 0.1, 2637, 0.35);
        };
    if (r == "thump")
        return [ph = 0.0](double t, double, Noise& n) mutable {
            ph += kTwoPi * (140 - 200 * std::min(t, 0.3)) * kDt;
            return std::sin(ph) * decay(t, 0.08) + n.next() * decay(t, 0.01) * 0.5;
        };
    if (r == "rattle")
        return [lp = LowPass{}, bp = Band{}](double t, double, Noise& n) mutable {
            // Wheels over floor tiles: a rumble with a knock 8 times a second.
            const double knock = decay(std::fmod(t, 0.125), 0.012);
            // One draw a statement: the order of a sum's operands is the compiler's.
            const double rumble = lp.step(n.next(), 300) * 0.8;
            return rumble + bp.step(n.next(), 1800, 0.3) * knock * 0.6;
        };
    if (r == "crackle")
        return [lp = LowPass{}, next = 0.0, at = 0.0, rnd = Noise{12345}](double t, double len,
                                                                          Noise& n) mutable {
            // Pops are 0.04 to 0.22 s apart, timed by a generator with a fixed seed, so the
            // caller's seed changes the hiss but not the rhythm. None starts in the last 0.2 s,
            // which lets the final one die away.
            if (t >= next && t < len - 0.2) {
                at = t;
                next = t + 0.04 + (rnd.next() + 1) * 0.09;
            }
            return lp.step(n.next(), 5000) * decay(t - at, 0.02) * 1.5;
        };
    if (r == "gulp")
        return [ph = 0.0](double t, double, Noise& n) mutable {
            ph += kTwoPi * (420 - 900 * std::min(t, 0.3)) * kDt;
            // The swell is half a sine and reaches zero at 0.3 s, just as the noise burst takes
            // over.
            return std::sin(ph) * std::sin(std::numbers::pi * std::min(t / 0.3, 1.0)) +
                   n.next() * decay(t - 0.3, 0.03) * (t > 0.3) * 0.8;
        };
    if (r == "burp")
        return [lp = LowPass{}, ph = 0.0](double t, double len, Noise&) mutable {
            // This phase counts whole cycles, not radians, so its fraction gives the sawtooth
            // directly. The pitch wavers between 73 and 97 Hz.
            ph += (85 + 12 * std::sin(kTwoPi * 7 * t)) * kDt;
            const double saw = 2 * (ph - std::floor(ph)) - 1;
            return lp.step(saw, 700) * attack(t, 0.03) * std::min(1.0, (len - t) / 0.12) * 2;
        };
    if (r == "spit")
        return [bp = Band{}, ph = 0.0](double t, double, Noise& n) mutable {
            ph += kTwoPi * (300 + 2400 * t) * kDt;
            return bp.step(n.next(), 2500, 0.4) * decay(t, 0.05) +
                   std::sin(ph) * decay(t, 0.1) * attack(t, 0.01) * 0.6;
        };
    if (r == "whoosh")
        return [bp = Band{}](double t, double len, Noise& n) mutable {
            const double x = t / len;
            return bp.step(n.next(), 300 + 2500 * x, 0.3) * std::sin(std::numbers::pi * x);
        };
    if (r == "swoosh")
        return [bp = Band{}](double t, double, Noise& n) mutable {
            // The centre swings between 800 and 2000 Hz twice a second, so a length in whole half
            // seconds ends the swing where it began.
            return bp.step(n.next(), 1400 + 600 * std::sin(kTwoPi * 2 * t), 0.35);
        };
    if (r == "slice")
        return [bp = Band{}, ph = 0.0](double t, double, Noise& n) mutable {
            ph += kTwoPi * (260 - 400 * std::min(t, 0.3)) * kDt;
            return bp.step(n.next(), 6000, 0.2) * decay(t, 0.02) +
                   std::sin(ph) * decay(t - 0.03, 0.1) * (t > 0.03) * 0.7;
        };
    if (r == "blast")
        return [lp = LowPass{}, ph = 0.0](double t, double, Noise& n) mutable {
            ph += kTwoPi * (60 - 25 * std::min(t, 1.0)) * kDt;
            // The cutoff closes from 4200 towards 200 Hz, so the bang starts bright and ends as a
            // rumble.
            return lp.step(n.next(), 200 + 4000 * decay(t, 0.15)) * decay(t, 0.45) * 2 +
                   std::sin(ph) * decay(t, 0.35);
        };
    if (r == "hum")
        return [lp = LowPass{}](double t, double, Noise& n) mutable {
            double v = 0;
            for (int k = 1; k <= 6; ++k) v += std::sin(kTwoPi * 110 * k * t) / k;
            return v * 0.5 + lp.step(n.next(), 2500) * 0.5;
        };
    if (r == "roll")
        return [lp = LowPass{}](double t, double, Noise& n) mutable {
            return lp.step(n.next(), 500) * (0.6 + 0.4 * std::sin(kTwoPi * 4 * t)) * 2;
        };
    if (r == "squish")
        return [bp = Band{}](double t, double, Noise& n) mutable {
            // One slow wave drives both the pitch, 700 to 1600 Hz, and the level.
            const double wob = 0.5 + 0.5 * std::sin(kTwoPi * 3 * t);
            return bp.step(n.next(), 700 + 900 * wob, 0.25) * wob;
        };
    if (r == "brush")
        return [bp = Band{}](double t, double, Noise& n) mutable {
            // Two strokes a second; squaring the half sine makes each start and stop softly.
            const double stroke = std::pow(std::sin(std::numbers::pi * std::fmod(t * 2, 1.0)), 2);
            return bp.step(n.next(), 4500, 0.5) * (0.2 + 0.8 * stroke);
        };
    if (r == "music")
        return [](double t, double, Noise&) {
            // 120 beats a minute, 8 bars of 4 beats: 16 s. A pentatonic tune
            // over a bass that walks C, A minor, F, G.
            constexpr double beat = 0.5;
            // At t = 5.3 this is beat 10, 0.3 s in: tune[10] is 76, and bar 2 gives bass 41.
            const int b = static_cast<int>(t / beat);
            const double inBeat = t - b * beat;
            static const int tune[32] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 79, 81, 79, 76, 74,
                                         76, 79, 81, 84, 81, 79, 76, 74, 72, 74, 76, 74, 72, 69, 72, 72};
            static const int bass[8] = {48, 45, 41, 43, 48, 45, 41, 43};
            const double mel = midiHz(tune[b % 32]);
            const double lo = midiHz(bass[(b / 4) % 8]);
            const double env = decay(inBeat, 0.22) * attack(inBeat, 0.01);
            // The arcsine of a sine is a triangle wave, and 2/pi scales it to -1..1.
            const double tri = 2 / std::numbers::pi * std::asin(std::sin(kTwoPi * mel * t));
            return 0.5 * tri * env + 0.35 * std::sin(kTwoPi * lo * t) * (0.6 + 0.4 * decay(inBeat, 0.3)) +
                   0.15 * std::sin(kTwoPi * lo * 1.5 * t) * 0.5;
        };
    // An empty function marks an unknown recipe; knows and make both test for it.
    return {};
}

} // namespace

bool SoundSynth::knows(const std::string& recipe) {
    return static_cast<bool>(recipeFor(recipe, 0));
}

std::vector<float> SoundSynth::make(const std::string& recipe, double seconds, std::uint32_t seed) {
    Fill fill = recipeFor(recipe, seed);
    // Written as a negated comparison so that NaN is turned away too.
    if (!fill || !(seconds > 0)) return {};
    const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    std::vector<float> out(frames);
    // Setting the lowest bit keeps the state from being 0. Seeds 6 and 7 therefore share one noise
    // sequence.
    Noise noise{seed | 1u};
    for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(fill(i * kDt, seconds, noise));
    normalise(out);
    return out;
}

void SoundSynth::normalise(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Near silence is left alone: the gain would be huge, or a division by zero.
    if (peak < 1e-6f) return;
    const float g = kPeak / peak;
    for (float& s : samples) s *= g;
}

} // namespace tools

// The loudness meter on signals whose readings are known.
#include "tools/assets/Loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tools::Loudness;

// `seconds` of a sine at `dbfs` (its peak), `hz`, starting at `phase`.
std::vector<float> sine(double hz, double dbfs, double seconds, int rate, double phase = 0) {
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * rate)));
    const double a = std::pow(10.0, dbfs / 20);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(
            a * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
    return s;
}

// The same, faded in and out over 20 ms: a wave that jumps from silence
// rings past its level between the samples, as any converter would play it.
std::vector<float> fadedSine(double hz, double dbfs, double seconds, int rate, double phase) {
    std::vector<float> s = sine(hz, dbfs, seconds, rate, phase);
    const std::size_t fade = static_cast<std::size_t>(rate / 50);
    for (std::size_t i = 0; i < fade && i < s.size(); ++i) {
        const auto g =
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade));
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    return s;
}

std::vector<float> joined(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Loudness, KWeightingIsTheStandardsFilterAt48kHz) {
    // The coefficients the standard tables for 48 kHz.
    const auto k = Loudness::kWeighting(48000);
    const double shelf[] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                            0.73248077421585};
    const double highPass[] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    const Loudness::Biquad* stage[] = {&k[0], &k[1]};
    const double* table[] = {shelf, highPass};
    for (int s = 0; s < 2; ++s) {
        const Loudness::Biquad& b = *stage[s];
        const double got[] = {b.b0, b.b1, b.b2, b.a1, b.a2};
        for (int c = 0; c < 5; ++c)
            EXPECT_NEAR(got[c], table[s][c], 1e-8) << "stage " << s << " coefficient " << c;
    }
}

TEST(Loudness, SinesReadTheirReferenceLevels) {
    // A 1 kHz sine at 0 dBFS reads -3.01 LUFS on one channel (its mean
    // square is -3.01 dB, and -0.691 cancels the filter's gain at 1 kHz);
    // every 10 dB down reads 10 LU less. The rates are the pack's (44.1 kHz),
    // the speaker's (22.05 kHz) and the standard's (48 kHz).
    struct Case {
        double hz, dbfs;
        int rate;
        double lufs;
    };
    const Case cases[] = {{1000, 0, 48000, -3.01},    {997, -20, 48000, -23.01},  {997, -20, 44100, -23.01},
                          {1000, -20, 22050, -23.01}, {1000, -40, 44100, -43.01}, {1000, -60, 16000, -63.01}};
    for (const Case& c : cases)
        EXPECT_NEAR(Loudness::integrated(sine(c.hz, c.dbfs, 5, c.rate), c.rate), c.lufs, 0.05)
            << c.hz << " Hz at " << c.dbfs << " dBFS, " << c.rate << " Hz";
    // The filter: a high sine reads louder than its level (the shelf of
    // +4 dB, of which 1 kHz already has 0.7), a low one quieter (the high-pass).
    const double high = Loudness::integrated(sine(8000, -20, 5, 48000), 48000);
    EXPECT_GT(high, -23.01 + 3.0);
    EXPECT_LT(high, -23.01 + 4.0);
    EXPECT_LT(Loudness::integrated(sine(20, -20, 5, 48000), 48000), -23.01 - 10);
}

TEST(Loudness, GatesDropSilenceAndQuietPassages) {
    // The gating cases of the broadcasters' meter tests, on one channel
    // (their stereo levels plus 3.01 dB): every one reads -23 +- 0.1.
    constexpr int kRate = 48000;
    struct Case {
        const char* what;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {"a quiet passage either side of a loud one, 13 LU down, fails the relative gate",
         joined({sine(1000, -33, 10, kRate), sine(1000, -20, 60, kRate), sine(1000, -33, 10, kRate)})},
        {"and under -70 LUFS also the absolute gate",
         joined({sine(1000, -69, 10, kRate), sine(1000, -33, 10, kRate), sine(1000, -20, 60, kRate),
                 sine(1000, -33, 10, kRate), sine(1000, -69, 10, kRate)})},
        {"passages 6 LU apart are all counted",
         joined({sine(1000, -23, 20, kRate), sine(1000, -17, 20.1, kRate), sine(1000, -23, 20, kRate)})},
        {"digital silence around a tone is no part of it",
         joined({std::vector<float>(5 * kRate), sine(1000, -20, 20, kRate), std::vector<float>(5 * kRate)})},
    };
    for (const Case& c : cases) EXPECT_NEAR(Loudness::integrated(c.samples, kRate), -23.0, 0.1) << c.what;

    const double nothing = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(Loudness::integrated(std::vector<float>(kRate), kRate), nothing);
    EXPECT_EQ(Loudness::integrated(sine(1000, -80, 2, kRate), kRate), nothing); // all under -70 LUFS
    EXPECT_EQ(Loudness::integrated({}, kRate), nothing);
    EXPECT_EQ(Loudness::integrated(sine(1000, -20, 1, kRate), 0), nothing);
}

TEST(Loudness, ASoundShorterThanABlockCountsAsOneBlockWithSilenceAfter) {
    constexpr int kRate = 44100;
    // 100 ms of a tone that reads -23.01 when steady: a quarter of the
    // block's energy, 6.02 LU less.
    const std::vector<float> blip = sine(1000, -20, 0.1, kRate);
    EXPECT_NEAR(Loudness::integrated(blip, kRate), -29.03, 0.05);
    // Padding after it (an encoder's) changes nothing while the whole is
    // still shorter than a block...
    EXPECT_NEAR(Loudness::integrated(joined({blip, std::vector<float>(kRate / 4)}), kRate), -29.03, 0.05);
    // ...and at a block's length a steady tone reads the same either way.
    EXPECT_NEAR(Loudness::integrated(sine(1000, -20, 0.399, kRate), kRate), -23.01 - 0.01, 0.05);
    EXPECT_NEAR(Loudness::integrated(sine(1000, -20, 0.4, kRate), kRate), -23.01, 0.05);
}

TEST(Loudness, PeaksBetweenTheSamplesAreFound) {
    EXPECT_NEAR(Loudness::samplePeak({0.25f, -0.5f, 0.1f}), -6.02, 0.01);
    EXPECT_EQ(Loudness::samplePeak({0.0f, 0.0f}), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Loudness::truePeak({}), -std::numeric_limits<double>::infinity());
    // A sine at a quarter of the rate, 45 degrees off: every sample is at
    // 0.707, 3 dB under the wave's real peak.
    const std::vector<float> quarter = fadedSine(11025, 0, 1, 44100, std::numbers::pi / 4);
    EXPECT_NEAR(Loudness::samplePeak(quarter), -3.01, 0.01);
    EXPECT_NEAR(Loudness::truePeak(quarter), 0.0, 0.1);
    // Sines at -6 dBFS up to 16 kHz (past what the encoders keep), at
    // phases that put the samples off the crest: the true peak is the sine's.
    for (double hz : {441.0, 3000.0, 7919.0, 12000.0, 16000.0})
        for (double phase : {0.3, 1.1, 2.0}) {
            const std::vector<float> s = fadedSine(hz, -6.02, 0.5, 44100, phase);
            const double tp = Loudness::truePeak(s);
            EXPECT_NEAR(tp, -6.02, 0.1) << hz << " Hz, phase " << phase;
            EXPECT_GE(tp, Loudness::samplePeak(s) - 1e-9) << hz << " Hz, phase " << phase;
        }
}

} // namespace

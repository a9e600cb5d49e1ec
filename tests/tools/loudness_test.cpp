// The loudness meter on signals whose readings are known, the mix that
// brings each sound to its level, and the mix of the generated pack itself
// (spoken, and with every voice prompt a tone as on a machine without
// espeak-ng).
#include "tools/assets/AudioProbe.h"
#include "tools/assets/Loudness.h"
#include "tools/assets/Manifest.h"
#include "tools/assets/PackBuilder.h"
#include "tools/assets/SoundMix.h"
#include "tools/assets/SoundSynth.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tools::Loudness;
using tools::SoundMix;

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

// Decaying clicks, `perSecond`: more peak than loudness, the more so
// the shorter `tau`.
std::vector<float> clicks(int rate, int perSecond, double tau) {
    std::vector<float> s(static_cast<std::size_t>(rate) * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i % static_cast<std::size_t>(rate / perSecond)) / rate;
        s[i] = static_cast<float>(0.9 * std::sin(2 * std::numbers::pi * 1500 * t) * std::exp(-t / tau));
    }
    return s;
}

TEST(SoundMix, BringsSoundsToTheTargetUnderTheCeiling) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        int rate;
        double target;
    };
    const Case cases[] = {
        {"a steady tone is only scaled", sine(440, -30, 2, 44100), 44100, -16},
        {"the music target", sine(220, -3, 2, 44100), 44100, SoundMix::kMusic},
        {"at the speaker's rate", sine(300, -12, 1.5, 22050), 22050, SoundMix::kSpeech},
        {"the voice stand-in", tools::SoundSynth::make("tone", 1.2, 5), tools::SoundSynth::kRate,
         SoundMix::kSpeech},
        {"clicks are limited to reach it", clicks(44100, 10, 0.01), 44100, -16},
    };
    for (const Case& c : cases) {
        std::vector<float> s = c.samples;
        const double reached = SoundMix::normalise(s, c.rate, c.target, -2.0);
        EXPECT_NEAR(reached, c.target, 0.1) << c.what;
        EXPECT_NEAR(Loudness::integrated(s, c.rate), reached, 0.02) << c.what;
        EXPECT_LE(Loudness::truePeak(s), -2.0 + 1e-6) << c.what;
    }
}

TEST(SoundMix, LimitsNoMoreThanItMayAndLeavesSilenceAlone) {
    // Sharp clicks once a second: reaching -16 would take some 20 dB off
    // their peaks. They are limited by at most kMaxLimitDb and end quieter.
    const std::vector<float> sparse = clicks(44100, 1, 0.002);
    const double peakBefore = Loudness::truePeak(sparse), before = Loudness::integrated(sparse, 44100);
    ASSERT_GT(-16 - before, -2.0 - peakBefore + SoundMix::kMaxLimitDb + 3);
    std::vector<float> s = sparse;
    const double reached = SoundMix::normalise(s, 44100, -16, -2.0);
    EXPECT_LT(reached, -17);
    EXPECT_LE(Loudness::truePeak(s), -2.0 + 1e-6);
    // The loudness gained is at most the headroom plus what the limiter may take.
    EXPECT_LE(reached - before, -2.0 - peakBefore + SoundMix::kMaxLimitDb + 0.01);

    std::vector<float> quiet(1000, 0.0f);
    EXPECT_FALSE(std::isfinite(SoundMix::normalise(quiet, 44100, -16, -2.0)));
    EXPECT_EQ(quiet, std::vector<float>(1000, 0.0f));
}

TEST(SoundMix, TheLimiterTouchesOnlyWhatIsNearAPeak) {
    // A quiet tone with a loud burst at 1.00 to 1.05 s.
    constexpr int kRate = 44100;
    std::vector<float> s = sine(440, -20, 2, kRate);
    for (std::size_t i = kRate; i < kRate + kRate / 20; ++i)
        s[i] += static_cast<float>(std::sin(static_cast<double>(i) * 0.3));
    const std::vector<float> original = s;
    SoundMix::limit(s, kRate, -6.0);
    EXPECT_LE(Loudness::truePeak(s), -6.0 + 0.05);
    // The attack starts a few ms ahead of the burst, the release ends well
    // within 0.3 s after it (14 dB back at 6 dB in 50 ms).
    const auto at = [](double seconds) { return static_cast<std::ptrdiff_t>(seconds * kRate); };
    EXPECT_TRUE(std::equal(s.begin(), s.begin() + at(0.98), original.begin()));
    EXPECT_TRUE(std::equal(s.begin() + at(1.35), s.end(), original.begin() + at(1.35)));
    EXPECT_NE(s[static_cast<std::size_t>(at(1.02))], original[static_cast<std::size_t>(at(1.02))]);
}

TEST(SoundMix, TargetsByLook) {
    EXPECT_EQ(SoundMix::target("voice"), SoundMix::kSpeech);
    EXPECT_EQ(SoundMix::target("music"), SoundMix::kMusic);
    EXPECT_EQ(SoundMix::target("effect"), SoundMix::kEffects);
    EXPECT_EQ(SoundMix::target("jingle"), SoundMix::kEffects);
    EXPECT_NEAR(SoundMix::kSpeech - SoundMix::kMusic, 8.0, 1e-9);
}

TEST(SoundMix, TheDecodedFileMeetsTheTargetAndTheCeiling) {
    // Loud, spiky sounds in both formats: the encoders' own swing is caught.
    struct Case {
        const char* name;
        const char* recipe;
        double seconds;
        const char* look;
        double under; // how far under its target it may end: a bang has more peak than limiting gives
    };
    const Case cases[] = {{"bang.m4a", "blast", 1.5, "effect", 3.0},
                          {"bang.mp3", "blast", 1.5, "effect", 3.0},
                          {"tick.m4a", "click", 0.15, "effect", 3.0},
                          {"tune.m4a", "music", 4, "music", SoundMix::kTolerance},
                          {"hello.mp3", "tone", 0.8, "voice", SoundMix::kTolerance}};
    eng::test::TempDir tmp;
    for (const Case& c : cases) {
        const std::string path = tmp / c.name;
        ASSERT_EQ(SoundMix::write(path, tools::SoundSynth::make(c.recipe, c.seconds, 11), 44100, c.look), "")
            << c.name;
        const auto decoded = tools::AudioProbe::samples(path);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_LE(Loudness::truePeak(decoded->mono), SoundMix::kCeiling) << c.name;
        const double l = Loudness::integrated(decoded->mono, decoded->rate);
        EXPECT_LE(l, SoundMix::target(c.look) + SoundMix::kTolerance) << c.name;
        EXPECT_GE(l, SoundMix::target(c.look) - c.under) << c.name;
    }
    EXPECT_NE(SoundMix::write(tmp / "nothing.m4a", {}, 44100, "effect"), "");
    EXPECT_NE(SoundMix::write("/nonexistent/dir/a.m4a", sine(440, -6, 1, 44100), 44100, "effect"), "");
}

// Every sound of a pack folder, decoded as the game would, by kind.
struct PackLevels {
    std::vector<std::pair<std::string, double>> speech, effects, music;
    double speechMean = 0;
};

PackLevels measure(const tools::Manifest& manifest, const std::string& dir) {
    PackLevels out;
    for (const tools::AssetEntry& e : manifest.entries()) {
        if (e.kind != tools::AssetKind::Sound) continue;
        const auto clip = tools::AudioProbe::samples(dir + "/" + e.name);
        EXPECT_TRUE(clip) << e.name << " does not decode";
        if (!clip) continue;
        EXPECT_LE(Loudness::truePeak(clip->mono), SoundMix::kCeiling)
            << e.name << " comes too near full scale";
        const double l = Loudness::integrated(clip->mono, clip->rate);
        auto& group = e.painter() == "voice" ? out.speech : e.painter() == "music" ? out.music : out.effects;
        group.emplace_back(e.name, l);
    }
    for (const auto& [name, l] : out.speech) out.speechMean += l / static_cast<double>(out.speech.size());
    return out;
}

// Speech about -16 LUFS, effects near it, the music 8 LU under it.
void expectTheMix(const PackLevels& p) {
    ASSERT_FALSE(p.speech.empty());
    ASSERT_FALSE(p.effects.empty());
    ASSERT_FALSE(p.music.empty());
    for (const auto& [name, l] : p.speech) EXPECT_NEAR(l, -16.0, 1.5) << name;
    for (const auto& [name, l] : p.effects)
        EXPECT_NEAR(l, p.speechMean, 3.0) << name << " against the speech";
    for (const auto& [name, l] : p.music)
        EXPECT_NEAR(p.speechMean - l, 8.0, 1.5) << name << " under the speech";
}

tools::Manifest packManifest() {
    std::vector<std::string> errors;
    tools::Manifest m = tools::Manifest::load(CHORES_ASSET_MANIFEST, errors);
    EXPECT_TRUE(errors.empty());
    return m;
}

TEST(PackMix, TheGeneratedPackIsMixed) {
    expectTheMix(measure(packManifest(), CHORES_ASSET_PACK_DIR));
}

TEST(PackMix, TonesInPlaceOfSpeechKeepTheMix) {
    // Without espeak-ng every voice prompt is a tone; only the sound rows
    // are built.
    const tools::Manifest full = packManifest();
    std::string rows;
    for (const tools::AssetEntry& e : full.entries()) {
        if (e.kind != tools::AssetKind::Sound) continue;
        std::string look;
        for (const std::string& w : e.look) look += (look.empty() ? "" : " ") + w;
        rows += e.name + "\tsound\t" + std::to_string(e.seconds) + "\t" + look + "\t-\t" +
                (e.label.empty() ? "-" : e.label) + "\t\n";
    }
    std::vector<std::string> errors;
    const tools::Manifest sounds = tools::Manifest::parse(rows, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    eng::test::TempDir tmp;
    tools::BuildOptions o;
    o.outDir = tmp / "pack";
    o.threads = 4;
    const tools::BuildResult r = tools::PackBuilder::build(sounds, o);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.spoken, 0);
    EXPECT_GT(r.toned, 0);
    expectTheMix(measure(sounds, o.outDir));
}

} // namespace

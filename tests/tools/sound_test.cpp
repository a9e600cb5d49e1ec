// The pack's sounds: synthesis, the encoders' round trip through FFmpeg's
// decoders (and the samples they give back), the WAV reader for spoken
// prompts, and espeak-ng when present.
#include "tools/assets/AudioProbe.h"
#include "tools/assets/SoundEncoder.h"
#include "tools/assets/SoundSynth.h"
#include "tools/assets/Speech.h"
#include "tools/assets/WavFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using tools::SoundSynth;

// The list is kept by hand: a recipe missing here is not covered by the level and length test
// below.
const char* const kRecipes[] = {"tone", "click", "chime",  "kaching", "thump",  "rattle", "crackle",
                                "gulp", "burp",  "spit",   "whoosh",  "swoosh", "slice",  "blast",
                                "hum",  "roll",  "squish", "brush",   "music"};

TEST(SoundSynth, EveryRecipeFillsItsLengthAtFullLevel) {
    for (const char* r : kRecipes) {
        ASSERT_TRUE(SoundSynth::knows(r)) << r;
        const std::vector<float> s = SoundSynth::make(r, 0.75, 7);
        ASSERT_EQ(s.size(), 33075u) << r; // 0.75 s at 44100
        float peak = 0;
        // Tracked apart from the peak because std::max(peak, NaN) returns peak, so a NaN sample
        // would otherwise go unnoticed.
        bool finite = true;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            finite = finite && std::isfinite(v);
        }
        EXPECT_TRUE(finite) << r;
        EXPECT_NEAR(peak, SoundSynth::kPeak, 1e-4) << r;
    }
    EXPECT_FALSE(SoundSynth::knows("kazoo"));
    EXPECT_TRUE(SoundSynth::make("kazoo", 1, 1).empty());
    // A known recipe with no length gives the same empty result as an unknown one.
    EXPECT_TRUE(SoundSynth::make("click", 0, 1).empty());
}

TEST(SoundSynth, SameSeedSameSoundOtherSeedOtherNoise) {
    EXPECT_EQ(SoundSynth::make("crackle", 0.5, 3), SoundSynth::make("crackle", 0.5, 3));
    EXPECT_NE(SoundSynth::make("swoosh", 0.5, 3), SoundSynth::make("swoosh", 0.5, 4));
    // The voice stand-in takes its pitch from the seed, so prompts differ.
    EXPECT_NE(SoundSynth::make("tone", 0.5, 0), SoundSynth::make("tone", 0.5, 5));
}

TEST(SoundEncoder, WritesWhatTheNameSaysAndDecodesToItsLength) {
    struct Case {
        const char* name;
        int rate;
        double seconds;
    };
    // AAC and MP3 add encoder delay and pad the last frame: allow two
    // frames (about 50 ms) either way.
    const Case cases[] = {{"a.m4a", 44100, 0.5},
                          {"b.m4a", 22050, 1.25},
                          {"c.mp3", 44100, 0.5},
                          {"d.mp3", 22050, 2.0},
                          {"e f.wav", 16000, 0.3}};
    eng::test::TempDir tmp;
    for (const Case& c : cases) {
        const std::string path = tmp / c.name;
        ASSERT_TRUE(tools::SoundEncoder::canWrite(path)) << c.name;
        // The cast drops a part sample: 1.25 s at 22050 is 27562.5, so 27562 samples are written.
        std::vector<float> mono(static_cast<std::size_t>(c.seconds * c.rate));
        // A step of 0.05 radians is a tone of about 351 Hz at 44100, and half amplitude leaves
        // headroom so that nothing clips.
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
        // write() reports failure as text, so an empty string is success.
        ASSERT_EQ(tools::SoundEncoder::write(path, mono, c.rate), "") << c.name;
        const tools::AudioProbe::Result r = tools::AudioProbe::decode(path, true);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        // The inputs at 22050 and 16000 must come back at 44100 too, so the rate handed to write()
        // describes the samples and not the file.
        EXPECT_EQ(r.rate, 44100) << c.name;
        EXPECT_NEAR(r.seconds(), c.seconds, 0.05) << c.name;
    }
}

TEST(AudioProbe, SamplesAreTheDecodedStream) {
    eng::test::TempDir tmp;
    std::vector<float> mono(4410);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    // 16-bit PCM at the pack's rate decodes to what was written, to the bit depth.
    const std::string wavPath = tmp / "a.wav";
    ASSERT_EQ(tools::SoundEncoder::write(wavPath, mono, 44100), "");
    const auto wav = tools::AudioProbe::samples(wavPath);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->rate, 44100);
    // Must stop the test on a mismatch, since the loop below indexes the decoded samples by the
    // length of the original.
    ASSERT_EQ(wav->mono.size(), mono.size());
    float worst = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) worst = std::max(worst, std::fabs(wav->mono[i] - mono[i]));
    // One step of 16-bit audio is 1/32768, so rounding to the nearest step passes and an error of
    // a whole step does not.
    EXPECT_LT(worst, 1.0f / 32768);
    // A compressed stream gives as many samples as the probe counts frames.
    const std::string m4a = tmp / "a.m4a";
    ASSERT_EQ(tools::SoundEncoder::write(m4a, mono, 44100), "");
    const auto aac = tools::AudioProbe::samples(m4a);
    ASSERT_TRUE(aac);
    EXPECT_EQ(static_cast<std::int64_t>(aac->mono.size()), tools::AudioProbe::decode(m4a, true).frames);
    // What does not decode gives nothing.
    EXPECT_FALSE(tools::AudioProbe::samples(tmp.write("b.m4a", "not a sound at all")));
    EXPECT_FALSE(tools::AudioProbe::samples(tmp / "missing.m4a"));
}

TEST(SoundEncoder, RefusesWhatItCannotWrite) {
    eng::test::TempDir tmp;
    EXPECT_NE(tools::SoundEncoder::write(tmp / "a.ogx", {0.1f, 0.2f}, 44100), "");
    // Having no samples is an error even under a writable name, and the next check makes sure no
    // empty file stays behind.
    EXPECT_NE(tools::SoundEncoder::write(tmp / "a.m4a", {}, 44100), "");
    EXPECT_FALSE(std::filesystem::exists(tmp / "a.m4a"));
    EXPECT_NE(tools::SoundEncoder::write("/nonexistent/dir/a.m4a", {0.1f}, 44100), "");
}

// Builds a WAV in memory with a 44-byte header: 16 bytes of tags, 16 of format, then "data" and
// its size. The dots fill the place of the RIFF size, so these tests need a parser that does not
// rely on it. dataSize is passed apart from the samples so that a test can state a size that does
// not match them.
std::string wav(int channels, int bits, int rate, const std::vector<std::int16_t>& samples,
                std::uint32_t dataSize) {
    std::string b = "RIFF....WAVEfmt ";
    // WAV numbers are little-endian, and shifting gives that order on any machine: 22050 is 0x5622
    // and goes out as 22 56 00 00.
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    // The length of the format chunk that follows, up to and including the bit depth.
    u32(16);
    // Format 1 is plain PCM.
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame: 16-bit stereo at 44100 gives 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    b += "data";
    u32(dataSize);
    // The cast keeps the bit pattern of negative samples: -16384 becomes 0xC000.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

TEST(WavFile, ReadsSixteenBitPcm) {
    // Full scale is 32768, so 16384 reads as exactly 0.5, while 32767 falls just short of 1.
    const std::vector<std::int16_t> s{16384, -16384, 0, 32767};
    const auto mono = tools::WavFile::parse(wav(1, 16, 22050, s, 8));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate, 22050);
    ASSERT_EQ(mono->mono.size(), 4u);
    EXPECT_FLOAT_EQ(mono->mono[0], 0.5f);
    EXPECT_FLOAT_EQ(mono->mono[1], -0.5f);
    // Stereo is mixed down: (0.5 + -0.5) / 2 and (0 + 1) / 2.
    const auto stereo = tools::WavFile::parse(wav(2, 16, 44100, s, 8));
    ASSERT_TRUE(stereo);
    ASSERT_EQ(stereo->mono.size(), 2u);
    EXPECT_FLOAT_EQ(stereo->mono[0], 0.0f);
    // The exact mean is 32767 / 65536, a little under 0.5, hence the tolerance.
    EXPECT_NEAR(stereo->mono[1], 0.5f, 1e-4);
    // A size left unset by a streaming writer runs to the end of the file.
    const auto streamed = tools::WavFile::parse(wav(1, 16, 22050, s, 0xffffffffu));
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->mono.size(), 4u);
}

TEST(WavFile, RefusesWhatItCannotRead) {
    const std::vector<std::int16_t> s{1, 2};
    EXPECT_FALSE(tools::WavFile::parse(wav(1, 8, 22050, s, 4)));   // 8-bit
    EXPECT_FALSE(tools::WavFile::parse(wav(1, 16, 22050, {}, 0))); // no samples
    EXPECT_FALSE(tools::WavFile::parse("RIFF"));
    // Long enough to hold a whole header, so it is the missing tags and not the length that must
    // be noticed.
    EXPECT_FALSE(tools::WavFile::parse(std::string(64, 'x')));
    EXPECT_FALSE(tools::WavFile::read("/nonexistent.wav"));
}

TEST(Speech, TrimsTheQuietAroundTheWords) {
    tools::PcmClip clip;
    clip.rate = 1000; // the margin is 30 samples
    clip.mono.assign(500, 0.0f);
    // The loud stretch is 200 to 259. With the margin, samples 170 to 289 stay, so old sample 200
    // lands at index 30 and old 259 at 89.
    for (int i = 200; i < 260; ++i) clip.mono[i] = (i % 2 ? 0.5f : -0.5f);
    // If this sample counted as sound, the cut would start at 70 and leave 220 samples instead of
    // 120.
    clip.mono[100] = 0.005f; // hiss below the threshold does not count
    tools::Speech::trimSilence(clip);
    ASSERT_EQ(clip.mono.size(), 120u); // 30 + 60 + 30
    EXPECT_EQ(clip.mono[29], 0.0f);
    EXPECT_NE(clip.mono[30], 0.0f);
    EXPECT_NE(clip.mono[89], 0.0f);
    EXPECT_EQ(clip.mono[90], 0.0f);

    tools::PcmClip quiet{std::vector<float>(50, 0.0f), 1000};
    tools::Speech::trimSilence(quiet);
    EXPECT_EQ(quiet.mono.size(), 50u); // nothing to keep: left alone

    tools::PcmClip edge{{0.9f, 0.0f, 0.0f}, 1000};
    tools::Speech::trimSilence(edge);
    EXPECT_EQ(edge.mono.size(), 3u); // the margin never runs past the ends
}

TEST(Speech, SpeaksTextWhenEspeakIsInstalled) {
    const std::string espeak = tools::Speech::findEspeak();
    // The skip returns from the test, so a machine without the program does not count as a
    // failure.
    if (espeak.empty()) GTEST_SKIP() << "espeak-ng is not installed: prompts fall back to tones";
    eng::test::TempDir tmp;
    const std::string scratch = tmp / "say.wav";
    const auto clip = tools::Speech::speak(espeak, "Select your clothes now", scratch);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->rate, 0);
    EXPECT_GT(static_cast<double>(clip->mono.size()) / clip->rate, 0.8); // a sentence, not a blip
    // The scratch file is only a stop on the way: speak() has to remove it once the clip is read.
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_FALSE(tools::Speech::speak("/nonexistent/espeak-ng", "hello", scratch));
}

} // namespace

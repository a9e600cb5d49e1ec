#include "engine/audio/backends/Decoder.h"

#include "SoundFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::SoundFormat;
using test::TempDir;

constexpr SoundFormat kM4a{"ipod", "aac", 44100, 2};
constexpr SoundFormat kMp3{"mp3", "libmp3lame", 44100, 1};
constexpr SoundFormat kMp3At48k{"mp3", "libmp3lame", 48000, 2};
constexpr SoundFormat kWavAt22k{"wav", "pcm_s16le", 22050, 1};
constexpr SoundFormat kOggAt48k{"ogg", "libvorbis", 48000, 2};

constexpr float kAmplitude = 0.5f;
// "A few milliseconds" of the mixer's rate: 5 ms.
constexpr long kFramesSlack = Decoder::kRate * 5 / 1000;

size_t frames(const std::vector<float>& samples) {
    return samples.size() / Decoder::kChannels;
}

// Root mean square of one channel over the middle half, away from the
// encoders' fade-in and fade-out.
double middleRms(const std::vector<float>& s, int channel) {
    const size_t n = frames(s);
    double sum = 0;
    size_t count = 0;
    for (size_t i = n / 4; i < 3 * n / 4; ++i, ++count) {
        const double v = s[i * Decoder::kChannels + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DecoderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    // Writes a tone, or skips the test when this FFmpeg lacks the encoder.
    std::string toneFile(const std::string& name, const SoundFormat& f, double seconds) {
        const std::string path = tmp / name;
        const std::string why =
            test::writeSound(path, f, test::tone(seconds, f.rate, f.channels, kAmplitude));
        EXPECT_EQ(why, "") << name;
        return path;
    }
    bool canEncode(const SoundFormat& f) { return test::hasEncoder(f.codec); }

    TempDir tmp;
};

struct ToneCase {
    const char* file; // the extension need not match the content
    SoundFormat format;
    double seconds;
};

class DecoderToneTest : public DecoderTest, public ::testing::WithParamInterface<ToneCase> {};

// Decoded length is the tone's length at 44100 Hz, whatever the file's own
// rate, and the tone comes out at its level on both sides (mono included:
// mono is not lowered by 3 dB on its way to stereo).
TEST_P(DecoderToneTest, DecodesToItsLengthAndLevel) {
    const ToneCase& c = GetParam();
    if (!canEncode(c.format)) GTEST_SKIP() << "this FFmpeg build has no " << c.format.codec << " encoder";
    const auto samples = Decoder::decodeFile(toneFile(c.file, c.format, c.seconds));
    const long want = std::lround(c.seconds * Decoder::kRate);
    EXPECT_NEAR(static_cast<long>(frames(samples)), want, kFramesSlack);
    const double rms = kAmplitude / std::sqrt(2.0);
    EXPECT_NEAR(middleRms(samples, 0), rms, 0.1 * rms);
    EXPECT_NEAR(middleRms(samples, 1), rms, 0.1 * rms);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecoderToneTest,
    ::testing::Values(ToneCase{"short.m4a", kM4a, 0.5}, ToneCase{"long.m4a", kM4a, 1.0},
                      ToneCase{"short.mp3", kMp3, 0.5}, ToneCase{"long.mp3", kMp3At48k, 1.0},
                      ToneCase{"tone.wav", kWavAt22k, 1.0}, ToneCase{"tone.ogg", kOggAt48k, 0.5},
                      // Recognised by content: these names lie.
                      ToneCase{"aac-really.mp3", kM4a, 0.5}, ToneCase{"wav-really.m4a", kWavAt22k, 0.5},
                      ToneCase{"mp3-really.wav", kMp3, 1.0}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Reading in small steps gives exactly what one whole read gives: nothing is
// lost or repeated between a decoded frame and the caller's buffer.
TEST_F(DecoderTest, StepwiseReadsMatchAWholeRead) {
    const std::string path = toneFile("steps.m4a", kM4a, 0.5);
    const auto whole = Decoder::decodeFile(path);
    Decoder d(path);
    ASSERT_TRUE(d.ok());
    std::vector<float> stepped;
    while (d.read(stepped, 777) == 777) {
    }
    EXPECT_EQ(d.read(stepped, 777), 0u);
    EXPECT_EQ(stepped, whole);
}

TEST_F(DecoderTest, DecodeFileStopsAtTheCap) {
    const auto samples = Decoder::decodeFile(toneFile("cap.wav", kWavAt22k, 1.0), 1000);
    EXPECT_EQ(frames(samples), 1000u);
}

// Whatever cannot be decoded is silence: no frames, no exception, no noise.
TEST_F(DecoderTest, UndecodableFilesGiveNothing) {
    const std::string m4a = toneFile("whole.m4a", kM4a, 1.0);
    const std::string wav = toneFile("whole.wav", kWavAt22k, 1.0);
    const std::string m4aBytes = bytesOf(m4a);
    std::mt19937 rng(7);
    std::string noise(8192, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng() & 0xff);
    std::filesystem::create_directories(tmp / "folder.mp3");

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"no path", ""},
        {"missing file", tmp / "missing.m4a"},
        {"a folder", tmp / "folder.mp3"},
        {"empty file", tmp.write("empty.mp3", "")},
        {"text", tmp.write("text.m4a", std::string(4000, 'x') + "not a sound")},
        {"random bytes", tmp.write("noise.mp3", noise)},
        // The MP4 index sits at the end, so a cut file has no playable sample.
        {"m4a cut in half", tmp.write("half.m4a", m4aBytes.substr(0, m4aBytes.size() / 2))},
        {"wav header only", tmp.write("header.wav", bytesOf(wav).substr(0, 44))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frames(Decoder::decodeFile(c.path)), 0u);
    }
}

class DecoderCutTest : public DecoderTest, public ::testing::WithParamInterface<ToneCase> {};

// A stream cut short plays what arrived, never more and never out of range.
TEST_P(DecoderCutTest, KeepsOnlyTheIntactPart) {
    const ToneCase& c = GetParam();
    if (!canEncode(c.format)) GTEST_SKIP() << "this FFmpeg build has no " << c.format.codec << " encoder";
    const std::string bytes = bytesOf(toneFile(c.file, c.format, c.seconds));
    const std::string path = tmp.write(std::string("part-") + c.file, bytes.substr(0, bytes.size() / 2));
    const auto samples = Decoder::decodeFile(path);
    const long half = std::lround(c.seconds * Decoder::kRate / 2);
    EXPECT_NEAR(static_cast<long>(frames(samples)), half, half / 10);
    for (float v : samples) ASSERT_LE(std::fabs(v), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Streams, DecoderCutTest,
                         ::testing::Values(ToneCase{"cut.mp3", kMp3, 1.0},
                                           ToneCase{"cut.wav", kWavAt22k, 1.0}),
                         [](const auto& info) { return std::string(info.param.format.muxer); });

} // namespace
} // namespace eng

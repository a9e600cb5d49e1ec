// The browser build writes trace numbers through printf's digits (its
// standard library has no floating-point to_chars); the text must be the
// very text to_chars gives here, or a trace would differ between builds.
#include "hosts/common/ShortestFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string byToChars(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(ShortestFloat, NamedCasesReadAsToCharsWritesThem) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.f, "1"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {123.5f, "123.5"},
        {1024.f, "1024"},
        {100000.f, "1e+05"},   // scientific is shorter
        {123456.f, "123456"},  // a tie in length goes to plain
        {0.0001f, "1e-04"},    // scientific is shorter
        {0.00125f, "0.00125"}, // plain is shorter
        {1e-05f, "1e-05"},
        {3e38f, "3e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {16777216.f, "16777216"},
        {0.3f, "0.3"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chores::host::shortestFloatTextByPrintf(c.value), c.text) << c.text;
        EXPECT_EQ(byToChars(c.value), c.text) << c.text;
    }
}

TEST(ShortestFloat, PrintfDigitsMatchToCharsAcrossTheWholeRange) {
    // Every exponent, each with spread-out mantissas and both signs: a
    // pattern that steps through the bits by a large odd stride.
    std::uint32_t bits = 0x3f800000u;
    int compared = 0;
    for (int i = 0; i < 300000; ++i) {
        bits += 0x9e3779b1u;
        const float v = std::bit_cast<float>(bits);
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(chores::host::shortestFloatTextByPrintf(v), byToChars(v)) << "bits " << std::hex << bits;
        ++compared;
    }
    EXPECT_GT(compared, 290000);
}

TEST(ShortestFloat, DesignPointsAndVolumesMatchToChars) {
    // What traces and recordings hold: coordinates in hundredths and volumes.
    for (int i = -300000; i <= 300000; i += 7) {
        const float v = static_cast<float>(i) / 100.f;
        ASSERT_EQ(chores::host::shortestFloatTextByPrintf(v), byToChars(v)) << i;
    }
}

} // namespace

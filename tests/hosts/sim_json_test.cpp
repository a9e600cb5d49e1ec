// The runner's JSON text: string escaping, number format, and commas in
// nested containers.
#include "hosts/sim/Json.h"
#include "sim_json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace chores::sim::test {
namespace {

// Each case is checked both ways: the quoted text must match byte for byte, and parsing that text
// must give the input back. The escapes alone could agree with a wrong table; the return trip
// shows that no byte is lost, including the NUL, whose case gives its length of 5 because a plain
// literal would stop at it.
TEST(SimJson, QuoteEscapesWhatJsonNeedsAndPassesTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nnext\ttab\rcr", R"("line\nnext\ttab\rcr")"},
        {"\b\f", R"("\b\f")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"K\xc3\xa4se \xe2\x82\xac", "\"K\xc3\xa4se \xe2\x82\xac\""}, // UTF-8 untouched
        {"/", R"("/")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonQuote(c.in), c.out) << c.out;
        const auto back = JsonReader::parse(jsonQuote(c.in));
        // Must stop the test here, since the next line dereferences the parse result.
        ASSERT_TRUE(back) << c.out;
        EXPECT_EQ(back->str, c.in) << c.out;
    }
}

// The expected texts are the shortest that still name the same float. 123456789.f has no exact
// float, so the nearest one, 123456792, is printed. Negative zero prints without its sign, and NaN
// and infinity become null because JSON has no number for them.
TEST(SimJson, NumbersAreShortestRoundTrip) {
    struct Case {
        float in;
        const char* out;
    };
    const Case cases[] = {
        {5.f, "5"},
        {0.5f, "0.5"},
        {1.f, "1"},
        {0.1f, "0.1"},
        {-0.f, "0"},
        {-2.25f, "-2.25"},
        {1024.f, "1024"},
        {731.3333f, "731.3333"},
        {1e-7f, "1e-07"},
        {3e38f, "3e+38"},
        {123456789.f, "123456792"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        const std::string text = jsonNumber(c.in);
        EXPECT_EQ(text, c.out);
        // The null cases carry no number to compare, so only finite inputs are read back.
        if (std::isfinite(c.in)) {
            const auto back = JsonReader::parse(text);
            ASSERT_TRUE(back) << text;
            // Compared as floats, the precision the text was made for. The -0 case passes although
            // its sign was dropped, because 0 and -0 compare equal.
            EXPECT_EQ(static_cast<float>(back->num), c.in) << text;
        }
    }
}

TEST(SimJson, WriterSeparatesMembersAtEveryDepth) {
    JsonWriter w;
    w.beginObject();
    w.key("a").value(1);
    w.key("b").beginArray().value(true).beginObject().endObject().beginArray().endArray().null().endArray();
    w.key("c").beginObject().key("d").value("x").key("e").value(2.5f).endObject();
    // 2^64-1, the largest 64-bit value, must come out digit for digit. It is checked in the text
    // only, since a reader that goes through double could not hold it exactly.
    w.key("f").value(static_cast<std::uint64_t>(18446744073709551615ull));
    w.endObject();
    EXPECT_EQ(w.str(), R"({"a":1,"b":[true,{},[],null],"c":{"d":"x","e":2.5},"f":18446744073709551615})");
    const auto back = JsonReader::parse(w.str());
    ASSERT_TRUE(back);
    // Top-level keys only, in writing order; the nested "d" and "e" must not appear among them.
    EXPECT_EQ(back->keys(), (std::vector<std::string>{"a", "b", "c", "f"}));
}

} // namespace
} // namespace chores::sim::test

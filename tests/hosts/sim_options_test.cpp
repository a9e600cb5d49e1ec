// The runner's command line: defaults, every option, and bad values.
#include "hosts/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

using Args = std::vector<std::string>;

TEST(SimOptions, DefaultsNeedOnlyAScript) {
    const OptionsParse p = parseOptions({"a.script"});
    ASSERT_TRUE(p.ok()) << p.error;
    const SimOptions& o = p.options;
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.startClass, "");
    EXPECT_EQ(o.charFlag, 0);
    EXPECT_EQ(o.traceFile, "");
    EXPECT_EQ(o.assetsDir, "");
    EXPECT_TRUE(o.hostClass);
    EXPECT_EQ(o.script, "a.script");
}

TEST(SimOptions, EveryOptionInAnyOrder) {
    const OptionsParse p =
        parseOptions({"--no-host-class", "--seed", "42", "--size", "1920x1080", "s.script", "--start",
                      "MarketScene", "--char", "3", "--trace", "t.jsonl", "--assets", "art"});
    ASSERT_TRUE(p.ok()) << p.error;
    const SimOptions& o = p.options;
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.startClass, "MarketScene");
    EXPECT_EQ(o.charFlag, 3);
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.assetsDir, "art");
    EXPECT_FALSE(o.hostClass);
    EXPECT_EQ(o.script, "s.script");
}

TEST(SimOptions, BadCommandLines) {
    struct Case {
        Args args;
        std::string error;
    };
    const Case cases[] = {
        {{}, "no script given"},
        {{"--seed", "5"}, "no script given"},
        {{"a", "b"}, "more than one script given ('a', 'b')"},
        {{"--frobnicate", "a"}, "unknown option '--frobnicate'"},
        {{"a", "--seed"}, "--seed needs a value"},
        {{"--seed", "-1", "a"}, "--seed: '-1' is not a whole number from 0 to 2^63-1"},
        {{"--seed", "1.5", "a"}, "--seed: '1.5' is not a whole number from 0 to 2^63-1"},
        {{"--seed", "9223372036854775808", "a"},
         "--seed: '9223372036854775808' is not a whole number from 0 to 2^63-1"},
        {{"--size", "1024", "a"}, "--size: '1024' is not WxH with sides from 1 to 16384"},
        {{"--size", "0x768", "a"}, "--size: '0x768' is not WxH with sides from 1 to 16384"},
        {{"--size", "1024x-768", "a"}, "--size: '1024x-768' is not WxH with sides from 1 to 16384"},
        {{"--size", "20000x768", "a"}, "--size: '20000x768' is not WxH with sides from 1 to 16384"},
        {{"--size", "1024x768x2", "a"}, "--size: '1024x768x2' is not WxH with sides from 1 to 16384"},
        {{"--char", "-2", "a"}, "--char: '-2' is not a whole number of 0 or more"},
        {{"--char", "two", "a"}, "--char: 'two' is not a whole number of 0 or more"},
        {{"--start", "", "a"}, "--start: the class name is empty"},
        {{"--trace", "", "a"}, "--trace: the file name is empty"},
        {{"--assets", "", "a"}, "--assets: the folder name is empty"},
    };
    for (const Case& c : cases) {
        const OptionsParse p = parseOptions(c.args);
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(SimOptions, DashIsAScriptOnStandardInput) {
    const OptionsParse p = parseOptions({"-"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.script, "-");
}

} // namespace
} // namespace chores::sim::test

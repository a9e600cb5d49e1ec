// The runner's command line: defaults, every option, bad values, and the
// help the program prints.
#include "hosts/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace chores::sim::test {
namespace {

using Args = std::vector<std::string>;

// A change to any default shows up here. An option that was not given leaves its string empty, and
// the script is the one argument that has to be there.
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
    EXPECT_FALSE(o.traceRandom);
    EXPECT_EQ(o.settingsFile, "");
    EXPECT_EQ(o.assetsDir, "");
    EXPECT_EQ(o.packDir, "");
    EXPECT_TRUE(o.hostClass);
    EXPECT_EQ(o.script, "a.script");
}

// Every value given here differs from its default, so an option that is accepted but not stored
// fails its check. The script stands in the middle of the options, right after the value of
// --size, to show that it need not come last.
TEST(SimOptions, EveryOptionInAnyOrder) {
    const OptionsParse p =
        parseOptions({"--no-host-class", "--seed", "42", "--size", "1920x1080", "s.script", "--start",
                      "MarketScene", "--char", "3", "--trace", "t.jsonl", "--assets", "art", "--pack", "p",
                      "--trace-random", "--settings", "kept.txt"});
    ASSERT_TRUE(p.ok()) << p.error;
    const SimOptions& o = p.options;
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.startClass, "MarketScene");
    EXPECT_EQ(o.charFlag, 3);
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_TRUE(o.traceRandom);
    EXPECT_EQ(o.settingsFile, "kept.txt");
    EXPECT_EQ(o.assetsDir, "art");
    EXPECT_EQ(o.packDir, "p");
    EXPECT_FALSE(o.hostClass);
    EXPECT_EQ(o.script, "s.script");
}

// Messages are compared whole, so rewording one in the parser means changing its row here. The
// number rows sit at the edges: 9223372036854775808 is 2^63, one past the largest seed, and a side
// of 0 or 20000 falls outside 1 to 16384.
TEST(SimOptions, BadCommandLines) {
    struct Case {
        Args args;
        std::string error;
    };
    // Order matters in some rows: a bad --seed is reported even when --help follows it. In the
    // echo rows an overlong value is cut to 40 characters with its full byte count, here 100000,
    // and control bytes appear as escapes such as \x1b or \t.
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
        {{"--settings", "", "a"}, "--settings: the file name is empty"},
        {{"a", "--settings"}, "--settings needs a value"},
        {{"--assets", "", "a"}, "--assets: the folder name is empty"},
        {{"-x", "a"}, "unknown option '-x'"},
        {{"--seed", "x", "--help"}, "--seed: 'x' is not a whole number from 0 to 2^63-1"},
        // What is echoed is short and shows no control byte raw.
        {{"--\x1b]0;owned\x07", "a"}, R"(unknown option '--\x1b]0;owned\x07')"},
        {{"--size", std::string(100000, '9'), "a"},
         "--size: '" + std::string(40, '9') + "'... (100000 bytes) is not WxH with sides from 1 to 16384"},
        {{"--char", std::string("1\0", 2), "a"}, R"(--char: '1\x00' is not a whole number of 0 or more)"},
        {{"a\tb", "c\r"}, R"(more than one script given ('a\tb', 'c\r'))"},
    };
    for (const Case& c : cases) {
        const OptionsParse p = parseOptions(c.args);
        EXPECT_EQ(p.error, c.error);
    }
}

// A lone dash has to be told apart from an option, as "-x" is refused as unknown.
TEST(SimOptions, DashIsAScriptOnStandardInput) {
    const OptionsParse p = parseOptions({"-"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.script, "-");
}

// Parsing stops at --help: the unknown option and the second script after it raise no error. What
// stands before it is still checked, as the --seed row of the bad command lines shows.
TEST(SimOptions, HelpNeedsNoScriptAndEndsTheCommandLine) {
    const Args cases[] = {{"--help"}, {"-h"}, {"a.script", "--help", "--frobnicate"}, {"--help", "a", "b"}};
    for (const Args& args : cases) {
        const OptionsParse p = parseOptions(args);
        EXPECT_TRUE(p.ok()) << args.front() << ": " << p.error;
        EXPECT_TRUE(p.options.help) << args.front();
    }
    // Without this, a help flag that was always set would pass the loop above.
    EXPECT_FALSE(parseOptions({"a.script"}).options.help);
}

// Every option as the usage and --help show it, and a use of it.
struct Documented {
    // Spelled exactly as printed, value name included, because the help test searches for this
    // text.
    std::string shown;
    // Holds no script; the help test appends one before parsing.
    Args use;
};
// A new option needs a row here, or the count of option lines in the help test no longer matches.
const Documented kEveryOption[] = {
    {"--seed N", {"--seed", "42"}},
    {"--size WxH", {"--size", "1920x1080"}},
    {"--start CLASS", {"--start", "MarketScene"}},
    {"--char N", {"--char", "3"}},
    {"--trace FILE", {"--trace", "t.jsonl"}},
    {"--trace-random", {"--trace-random"}},
    {"--settings FILE", {"--settings", "kept.txt"}},
    {"--assets DIR", {"--assets", "art"}},
    {"--pack DIR", {"--pack", "pack"}},
    {"--no-host-class", {"--no-host-class"}},
    {"--help", {"--help"}},
};

// Ties three things together through one table: the usage block, the explanation lines and the
// parser. For "--seed N" the usage must contain "[--seed N]", one line must start with "  --seed N
// " and go on with some text, and "--seed 42 s.script" must parse.
TEST(SimOptions, TheProgramsHelpExplainsEveryOptionInOneLineAndExitsZero) {
    // The command goes through a shell, so the quotes keep a program path with spaces in one
    // piece.
    std::FILE* pipe = ::popen("'" CHORES_SIM_EXE "' --help", "r");
    ASSERT_NE(pipe, nullptr);
    std::string help;
    char chunk[512];
    // Reads up to the end of the output before closing, so the program can finish writing and its
    // exit status is its own.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) help.append(chunk, n);
    const int status = ::pclose(pipe);
    // The exit code means something only if the program ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The usage block ends at the first blank line; option lines are
    // "  --name VALUE   what it does".
    const std::string usage = help.substr(0, help.find("\n\n"));
    EXPECT_EQ(usage.rfind("usage: chores-sim ", 0), 0u) << help;
    EXPECT_NE(usage.find(" SCRIPT"), std::string::npos) << usage;
    std::vector<std::string> optionLines;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0) optionLines.push_back(line);
    // Together with the match of exactly one line per row below, this catches a printed option
    // that the table lacks.
    EXPECT_EQ(optionLines.size(), std::size(kEveryOption)) << help;
    for (const Documented& d : kEveryOption) {
        EXPECT_NE(usage.find("[" + d.shown + "]"), std::string::npos) << d.shown << " not in\n" << usage;
        // The two trailing spaces make the match cover the whole option and value name, so a
        // longer name starting the same way does not count.
        const std::string lead = "  " + d.shown + "  ";
        int found = 0;
        for (const std::string& line : optionLines) {
            if (line.rfind(lead, 0) != 0) continue;
            ++found;
            // Fails when only spaces follow the option, that is, when the line explains nothing.
            EXPECT_NE(line.find_first_not_of(' ', lead.size()), std::string::npos)
                << "no explanation: " << line;
        }
        // Zero means the option is not explained, two that it is listed twice.
        EXPECT_EQ(found, 1) << d.shown << " in\n" << help;
        Args args = d.use;
        args.push_back("s.script");
        EXPECT_TRUE(parseOptions(args).ok()) << d.shown;
    }
}

} // namespace
} // namespace chores::sim::test

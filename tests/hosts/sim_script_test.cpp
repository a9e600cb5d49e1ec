// Script parsing: every command with good arguments, every kind of bad line
// with its message (the bad token quoted short and escaped), and whole-script
// rules (comments, line numbers, the first bad line stops everything).
#include "hosts/common/QuotedText.h"
#include "hosts/sim/Script.h"
#include "hosts/sim/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace chores::sim::test {
namespace {

using Op = ScriptCommand::Op;

// Parses a one-line script and hands back its single command. The checks are EXPECTs because an
// ASSERT cannot be used in a function that returns a value. After a failed parse it returns a
// default command, so the caller's comparisons still run and front() is never called on an empty
// vector, which would be undefined.
ScriptCommand only(const std::string& line) {
    const ScriptParse p = parseScript(line);
    EXPECT_TRUE(p.ok()) << line << ": " << p.error;
    EXPECT_EQ(p.commands.size(), 1u) << line;
    return p.commands.empty() ? ScriptCommand{} : p.commands.front();
}

TEST(SimScript, GoodLines) {
    struct Case {
        const char* line;
        Op op;
        // The expected frame count at 60 frames a second, which is how seconds are stored too:
        // "drag 1 2 3 4 0.5" must give 30. It stays 0 for commands that take no time.
        std::int64_t frames;
        // Compared with touchId for every row, so commands without an ID argument, such as tap,
        // must leave it at 0.
        int id;
        float x1, y1, x2, y2;
        const char* file;
    };
    // The upper limit is itself allowed: 3600 s times 60 is 216000 frames, the very count the
    // error messages name as the limit. The table of bad lines holds the other side of that edge,
    // 3601 s and 216001 frames.
    const Case cases[] = {
        {"wait 1", Op::Frames, 60, 0, 0, 0, 0, 0, ""},
        {"wait 0.5", Op::Frames, 30, 0, 0, 0, 0, 0, ""},
        {"wait 0.0083", Op::Frames, 0, 0, 0, 0, 0, 0, ""}, // 0.498 frames rounds down
        {"wait 0.0084", Op::Frames, 1, 0, 0, 0, 0, 0, ""}, // 0.504 frames rounds up
        {"wait 0", Op::Frames, 0, 0, 0, 0, 0, 0, ""},
        {"wait 3600", Op::Frames, kMaxFramesPerCommand, 0, 0, 0, 0, 0, ""},
        {"frames 7", Op::Frames, 7, 0, 0, 0, 0, 0, ""},
        {"frames +7", Op::Frames, 7, 0, 0, 0, 0, 0, ""},
        {"frames 0", Op::Frames, 0, 0, 0, 0, 0, 0, ""},
        {"down 3 10 20", Op::Down, 0, 3, 10, 20, 0, 0, ""},
        {"move 0 -5 1e3", Op::Move, 0, 0, -5, 1000, 0, 0, ""},
        {"up 9 512.5 0.25", Op::Up, 0, 9, 512.5f, 0.25f, 0, 0, ""},
        {"cancel 1 1 2", Op::Cancel, 0, 1, 1, 2, 0, 0, ""},
        {"tap 512 200", Op::Tap, 0, 0, 512, 200, 0, 0, ""},
        {"drag 1 2 3 4 0.5", Op::Drag, 30, 0, 1, 2, 3, 4, ""},
        {"drag 1 2 3 4 0", Op::Drag, 0, 0, 1, 2, 3, 4, ""},
        {"back", Op::Back, 0, 0, 0, 0, 0, 0, ""},
        {"background", Op::Background, 0, 0, 0, 0, 0, 0, ""},
        {"foreground", Op::Foreground, 0, 0, 0, 0, 0, 0, ""},
        {"surface", Op::Surface, 0, 0, 0, 0, 0, 0, ""},
        {"dump out/scene.json", Op::Dump, 0, 0, 0, 0, 0, 0, "out/scene.json"},
        {"screenshot shot.png", Op::Screenshot, 0, 0, 0, 0, 0, 0, "shot.png"},
        {"  \ttap\t1   2  # with a comment", Op::Tap, 0, 0, 1, 2, 0, 0, ""},
        {"tap 1 2\r", Op::Tap, 0, 0, 1, 2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const ScriptCommand cmd = only(c.line);
        EXPECT_EQ(cmd.op, c.op) << c.line;
        // Each case is parsed as a script of its own, so its only line is number 1.
        EXPECT_EQ(cmd.line, 1) << c.line;
        EXPECT_EQ(cmd.frames, c.frames) << c.line;
        EXPECT_EQ(cmd.touchId, c.id) << c.line;
        EXPECT_FLOAT_EQ(cmd.x1, c.x1) << c.line;
        EXPECT_FLOAT_EQ(cmd.y1, c.y1) << c.line;
        EXPECT_FLOAT_EQ(cmd.x2, c.x2) << c.line;
        EXPECT_FLOAT_EQ(cmd.y2, c.y2) << c.line;
        EXPECT_EQ(cmd.file, c.file) << c.line;
    }
}

// Whole messages are compared, so rewording one in the parser means changing it here as well.
TEST(SimScript, BadLinesSayWhatIsWrong) {
    // A folder that really exists, for the last case: its path has no slash at the end, so only
    // the file system can tell that it is a folder. It must live until the loop is done. Its path
    // is expected back whole, which needs at most 256 bytes, no blanks and nothing to escape.
    TempFolder dir;
    // With an empty path the last case would shrink to a dump without an argument and fail for the
    // wrong reason.
    ASSERT_FALSE(dir.path().empty());
    struct Case {
        std::string line;
        std::string error;
    };
    // Several numbers sit where a careless conversion would go wrong. 1e400 is too big for a
    // double and counts as no number, while 1e300 fits a double but no integer, so the limit must
    // be checked before converting. 4294967296 is 2 to the 32nd and would wrap to ID 0 in 32 bits.
    // The twenty nines exceed 64 bits and get a message of their own, unlike 216001, which is
    // merely over the limit.
    const Case cases[] = {
        {"jump 1", "line 1: unknown command 'jump'"},
        {"Tap 1 2", "line 1: unknown command 'Tap'"},
        {"tap 1", "line 1: tap takes 2 arguments (X Y), got 1"},
        {"tap 1 2 3", "line 1: tap takes 2 arguments (X Y), got 3"},
        {"wait", "line 1: wait takes 1 argument (S), got 0"},
        {"back now", "line 1: back takes no arguments, got 1"},
        {"drag 1 2 3 4", "line 1: drag takes 5 arguments (X1 Y1 X2 Y2 S), got 4"},
        {"dump", "line 1: dump takes 1 argument (FILE), got 0"},
        {"dump a b", "line 1: dump takes 1 argument (FILE), got 2"},
        {"tap x 2", "line 1: tap: 'x' is not a number"},
        {"tap 1 2px", "line 1: tap: '2px' is not a number"},
        {"tap nan 2", "line 1: tap: 'nan' is not a number"},
        {"tap inf 2", "line 1: tap: 'inf' is not a number"},
        {"tap 1e400 2", "line 1: tap: '1e400' is not a number"},
        {"tap 2e6 2", "line 1: tap: coordinate '2e6' is out of range"},
        {"wait -1", "line 1: wait: seconds must not be negative, got '-1'"},
        {"wait 3601", "line 1: wait: '3601' s is more than the limit of 216000 frames"},
        {"wait 1e300", "line 1: wait: '1e300' s is more than the limit of 216000 frames"},
        {"frames -3", "line 1: frames: N must not be negative, got '-3'"},
        {"frames 1.5", "line 1: frames: N must be a whole number, got '1.5'"},
        {"frames many", "line 1: frames: 'many' is not a number"},
        {"frames 216001", "line 1: frames: '216001' is more than the limit of 216000 frames"},
        {"frames 99999999999999999999", "line 1: frames: '99999999999999999999' is out of range"},
        {"drag 1 2 3 4 -0.5", "line 1: drag: seconds must not be negative, got '-0.5'"},
        {"down -1 2 3", "line 1: down: ID must not be negative, got '-1'"},
        {"down 1.5 2 3", "line 1: down: ID must be a whole number, got '1.5'"},
        {"up 4294967296 2 3", "line 1: up: ID '4294967296' is out of range"},
        {"dump out/", "line 1: dump: 'out/' names a folder, not a file"},
        {"screenshot ..", "line 1: screenshot: '..' names a folder, not a file"},
        {"dump " + dir.path(), "line 1: dump: '" + dir.path() + "' names a folder, not a file"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = parseScript(c.line);
        EXPECT_FALSE(p.ok()) << c.line;
        EXPECT_EQ(p.error, c.error) << c.line;
        // A failed parse must hand out no commands, so a caller cannot run part of a bad script.
        EXPECT_TRUE(p.commands.empty()) << c.line;
    }
}

// A bad token is echoed the way a terminal can show it: cut to a few dozen
// bytes with its length said, control bytes and broken UTF-8 escaped.
TEST(SimScript, BadTokensAreQuotedShortAndEscaped) {
    // 10 * 1024 * 1024 is the 10485760 bytes the message must report, while only the first 40 are
    // shown.
    const std::string huge(10 * 1024 * 1024, 'x');
    // With the two-byte character added this makes 41 bytes, and the cut at 40 would fall inside
    // that character, so the text must end after 39.
    const std::string a39(39, 'a');
    // With the slash added this makes 301 bytes. File names are cut at 256 bytes, not at 40 like
    // other tokens.
    const std::string d300(300, 'd');
    struct Case {
        // Names the case in a failure message, since the line itself may hold raw control bytes or
        // ten megabytes.
        const char* what;
        std::string line;
        std::string error;
    };
    // Raw strings hold the escapes as the visible characters the message must contain. The NUL
    // case passes its length, 5, because building a string from a plain literal would stop at the
    // NUL. The C1 literal is in two pieces because the digits 3 and 1 would otherwise be read as
    // part of the hex escape before them.
    const Case cases[] = {
        {"escape codes", "\x1b[2Jwipe", R"(line 1: unknown command '\x1b[2Jwipe')"},
        {"NUL", std::string("ab\0cd", 5), R"(line 1: unknown command 'ab\x00cd')"},
        {"delete, backslash, quote", "tap a\\b'c\x7f 1", R"(line 1: tap: 'a\\b\'c\x7f' is not a number)"},
        {"bytes that are no UTF-8", "tap \xff\xfe 1", R"(line 1: tap: '\xff\xfe' is not a number)"},
        {"overlong", "tap \xc0\xaf 1", R"(line 1: tap: '\xc0\xaf' is not a number)"},
        {"surrogate", "tap \xed\xa0\x80 1", R"(line 1: tap: '\xed\xa0\x80' is not a number)"},
        {"beyond U+10FFFF", "tap \xf4\x90\x80\x80 1", R"(line 1: tap: '\xf4\x90\x80\x80' is not a number)"},
        {"a character cut short", "tap 1\xe2\x82 1", R"(line 1: tap: '1\xe2\x82' is not a number)"},
        {"a C1 control",
         "tap \xc2\x9b"
         "31m 1",
         R"(line 1: tap: '\xc2\x9b31m' is not a number)"},
        {"UTF-8 stays", "tap caf\xc3\xa9 1", "line 1: tap: 'caf\xc3\xa9' is not a number"},
        {"a 10 MB word", "wait " + huge,
         "line 1: wait: '" + huge.substr(0, 40) + "'... (10485760 bytes) is not a number"},
        {"no character cut in two", a39 + "\xc3\xa9", "line 1: unknown command '" + a39 + "'... (41 bytes)"},
        {"a file name is shown longer", "dump " + d300 + "/",
         "line 1: dump: '" + d300.substr(0, 256) + "'... (301 bytes) names a folder, not a file"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = parseScript(c.line);
        EXPECT_EQ(p.error, c.error) << c.what;
    }
}

// Calls the quoting directly, because blanks separate tokens and so neither an empty text nor one
// with a tab or newline inside can reach it as a token.
TEST(SimScript, QuotedTextEscapesWhatTokensCannotHold) {
    const std::string forty(40, 'q');
    // Exactly 40 bytes are shown whole, without a length; the 41st brings the cut and the byte
    // count.
    const std::pair<std::string, std::string> cases[] = {
        {"", "''"},
        {"a\tb\nc\rd", R"('a\tb\nc\rd')"},
        {forty, "'" + forty + "'"},
        {forty + "!", "'" + forty + "'... (41 bytes)"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(host::quotedText(text), shown) << text;
}

TEST(SimScript, CommentsAndBlankLinesKeepLineNumbers) {
    const ScriptParse p = parseScript("# a session\n\nwait 1 # settle\n   \n#tap 1 2\ntap 3 4\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // An ASSERT, since the lines below index both commands.
    ASSERT_EQ(p.commands.size(), 2u);
    EXPECT_EQ(p.commands[0].line, 3);
    EXPECT_EQ(p.commands[1].line, 6);
    EXPECT_EQ(p.commands[1].op, Op::Tap);
}

TEST(SimScript, FirstBadLineStopsTheWholeScript) {
    const ScriptParse p = parseScript("wait 1\r\ntap 1 2\r\n\r\nfly\r\nbogus 1\r\n");
    EXPECT_EQ(p.error, "line 4: unknown command 'fly'");
    EXPECT_TRUE(p.commands.empty());
}

// No commands is not an error, so callers have to ask ok() and not judge by the size of the list.
TEST(SimScript, EmptyScriptsAreGood) {
    for (const char* text : {"", "\n\n", "# nothing\n", "   "}) {
        const ScriptParse p = parseScript(text);
        EXPECT_TRUE(p.ok()) << p.error;
        EXPECT_TRUE(p.commands.empty());
    }
}

} // namespace
} // namespace chores::sim::test

/*
 * Turns script text into a list of ScriptCommand values, or into one message for the first line
 * that fails. parseScript cuts the text into lines and words; parseLine looks up the first word in
 * kSyntax, checks the argument count and lets small converters check and convert the arguments. A
 * failed check throws Bad, which parseScript catches and prefixes with the line number. The words
 * are views into the caller's text, which must stay alive during the parse.
 */
#include "hosts/sim/Script.h"

#include "hosts/common/QuotedText.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace chores::sim {

namespace {

using Op = ScriptCommand::Op;

struct Syntax {
    const char* name;
    Op op;
    int args;
    const char* usage; // argument names, for the wrong-count message
};

// args must match both the words in usage and the tok indexes that parseLine reads for that op.
// wait and frames share Op::Frames and are told apart by name.
constexpr Syntax kSyntax[] = {
    {"wait", Op::Frames, 1, "S"},
    {"frames", Op::Frames, 1, "N"},
    {"down", Op::Down, 3, "ID X Y"},
    {"move", Op::Move, 3, "ID X Y"},
    {"up", Op::Up, 3, "ID X Y"},
    {"cancel", Op::Cancel, 3, "ID X Y"},
    {"tap", Op::Tap, 2, "X Y"},
    {"drag", Op::Drag, 5, "X1 Y1 X2 Y2 S"},
    {"back", Op::Back, 0, ""},
    {"background", Op::Background, 0, ""},
    {"foreground", Op::Foreground, 0, ""},
    {"surface", Op::Surface, 0, ""},
    {"dump", Op::Dump, 1, "FILE"},
    {"screenshot", Op::Screenshot, 1, "FILE"},
    {"relaunch", Op::Relaunch, 0, ""},
    {"expect", Op::Expect, 3, "PATH OP VALUE"},
};

// Counting '\r' as space lets scripts with CRLF line ends parse; '\n' is absent because
// parseScript has already split on it.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A bad argument: carries the message without the "line N: " part.
struct Bad {
    std::string what;
};

// The words of an `expect` line: a double-quoted JSON string inside a word
// is part of it, spaces, '#' and escaped quotes included; '#' elsewhere
// starts the comment.
std::vector<std::string_view> quotedTokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i < line.size() && line[i] == '#') break;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
            // After an opening quote the scan runs to the closing one, and a backslash skips two
            // characters, so in "a\"b" the middle quote does not end the string. A backslash at
            // the very end can push i past the size, which the >= test below catches too.
            if (line[i++] != '"') continue;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            if (i >= line.size()) throw Bad{"expect: a quoted string is not closed"};
            ++i;
        }
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

using host::quotedText;

// from_chars takes no leading '+', so it is removed first. The end pointer test refuses trailing
// text such as 5x, and the finite test refuses inf and nan, which from_chars accepts.
double number(std::string_view cmd, std::string_view tok) {
    std::string_view t = tok;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        throw Bad{std::string(cmd) + ": " + quotedText(tok) + " is not a number"};
    return v;
}

std::int64_t whole(std::string_view cmd, std::string_view tok, const char* what) {
    std::string_view t = tok;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec == std::errc::result_out_of_range)
        throw Bad{std::string(cmd) + ": " + quotedText(tok) + " is out of range"};
    // For 3e2 the integer parse stops at the e, but the second parse reads all of it as 300, so
    // the message asks for a whole number.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        // Say "not whole" for 1.5, "not a number" for abc.
        double d = 0;
        const auto rd = std::from_chars(t.data(), t.data() + t.size(), d);
        if (rd.ec == std::errc() && rd.ptr == t.data() + t.size())
            throw Bad{std::string(cmd) + ": " + what + " must be a whole number, got " + quotedText(tok)};
        throw Bad{std::string(cmd) + ": " + quotedText(tok) + " is not a number"};
    }
    if (v < 0) throw Bad{std::string(cmd) + ": " + what + " must not be negative, got " + quotedText(tok)};
    return v;
}

std::int64_t frameCount(std::string_view cmd, std::int64_t n, std::string_view tok) {
    if (n > kMaxFramesPerCommand)
        throw Bad{std::string(cmd) + ": " + quotedText(tok) + " is more than the limit of " +
                  std::to_string(kMaxFramesPerCommand) + " frames"};
    return n;
}

// Rounds to the nearest 60 Hz frame: 0.51 s is 30.6, so 31 frames, and 0.005 s is 0.3, so none.
// The limit is tested on the double, before the cast, because a huge value would not fit the
// integer. Exactly 3600 s, or 216000 frames, still passes.
std::int64_t secondsToFrames(std::string_view cmd, std::string_view tok) {
    const double s = number(cmd, tok);
    if (s < 0) throw Bad{std::string(cmd) + ": seconds must not be negative, got " + quotedText(tok)};
    const double frames = std::round(s * 60.0);
    if (frames > static_cast<double>(kMaxFramesPerCommand))
        throw Bad{std::string(cmd) + ": " + quotedText(tok) + " s is more than the limit of " +
                  std::to_string(kMaxFramesPerCommand) + " frames"};
    return static_cast<std::int64_t>(frames);
}

float coordinate(std::string_view cmd, std::string_view tok) {
    const double v = number(cmd, tok);
    if (std::fabs(v) > kMaxCoordinate)
        throw Bad{std::string(cmd) + ": coordinate " + quotedText(tok) + " is out of range"};
    return static_cast<float>(v);
}

std::string fileName(std::string_view cmd, std::string_view tok) {
    // The name must leave room for a file: a trailing slash or an existing
    // folder can never be written as one.
    std::error_code ec;
    // back() needs a non-empty word, which the tokenizers guarantee. With ec passed, is_directory
    // reports false instead of throwing when the name does not exist, so new files are accepted.
    if (tok.back() == '/' || tok == "." || tok == ".." || std::filesystem::is_directory(std::string(tok), ec))
        throw Bad{std::string(cmd) + ": " + quotedText(tok, host::kQuotedPathMost) +
                  " names a folder, not a file"};
    return std::string(tok);
}

ScriptCommand parseLine(const std::vector<std::string_view>& tok) {
    const Syntax* syn = nullptr;
    for (const Syntax& s : kSyntax)
        if (tok[0] == s.name) syn = &s;
    if (!syn) throw Bad{"unknown command " + quotedText(tok[0])};
    const int got = static_cast<int>(tok.size()) - 1;
    // The exact count is what allows the switch below to read tok[1] to tok[5] without checking
    // the size again.
    if (got != syn->args) {
        std::string msg = std::string(syn->name) + " takes ";
        if (syn->args == 0)
            msg += "no arguments";
        else
            msg += std::to_string(syn->args) + (syn->args == 1 ? " argument (" : " arguments (") +
                   syn->usage + ")";
        throw Bad{msg + ", got " + std::to_string(got)};
    }
    const std::string_view cmd = tok[0];
    ScriptCommand c;
    c.op = syn->op;
    switch (syn->op) {
    case Op::Frames:
        // Both spellings end as a frame count: wait 0.5 and frames 30 each store 30.
        c.frames =
            cmd == "wait" ? secondsToFrames(cmd, tok[1]) : frameCount(cmd, whole(cmd, tok[1], "N"), tok[1]);
        break;
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Cancel: {
        const std::int64_t id = whole(cmd, tok[1], "ID");
        if (id > std::numeric_limits<int>::max())
            throw Bad{std::string(cmd) + ": ID " + quotedText(tok[1]) + " is out of range"};
        c.touchId = static_cast<int>(id);
        c.x1 = coordinate(cmd, tok[2]);
        c.y1 = coordinate(cmd, tok[3]);
        break;
    }
    case Op::Tap:
        c.x1 = coordinate(cmd, tok[1]);
        c.y1 = coordinate(cmd, tok[2]);
        break;
    case Op::Drag:
        c.x1 = coordinate(cmd, tok[1]);
        c.y1 = coordinate(cmd, tok[2]);
        c.x2 = coordinate(cmd, tok[3]);
        c.y2 = coordinate(cmd, tok[4]);
        c.frames = secondsToFrames(cmd, tok[5]);
        break;
    case Op::Dump:
    case Op::Screenshot:
        c.file = fileName(cmd, tok[1]);
        break;
    case Op::Expect:
        if (std::optional<std::string> error = parseExpectation(tok[1], tok[2], tok[3], c.expect))
            throw Bad{*error};
        break;
    case Op::Back:
    case Op::Background:
    case Op::Foreground:
    case Op::Surface:
    case Op::Relaunch:
        break;
    }
    return c;
}

} // namespace

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    std::size_t pos = 0;
    // pos moves one past each line end, so the last line sets it to size + 1 and ends the loop.
    // For "back\n", size 5, pos goes 0, 5, 6: the second turn sees an empty line and skips it.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view whole = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = whole;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tok = tokens(line);
        if (tok.empty()) continue;
        try {
            // The cut at '#' may have fallen inside a quoted string, so an expect line is split
            // again from the uncut text, with quotes respected.
            if (tok[0] == "expect") tok = quotedTokens(whole);
            ScriptCommand c = parseLine(tok);
            c.line = lineNo;
            out.commands.push_back(std::move(c));
        } catch (const Bad& b) {
            // Commands already parsed are dropped, so a script with an error yields none at all.
            out.commands.clear();
            out.error = "line " + std::to_string(lineNo) + ": " + b.what;
            return out;
        }
    }
    return out;
}

} // namespace chores::sim

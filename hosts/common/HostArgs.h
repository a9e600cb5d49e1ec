#pragma once
// Command-line pieces the desktop player and the runner share.
#include "hosts/common/QuotedText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace chores::host {

// A whole number in [lo, hi] and nothing else; false leaves `out` alone.
template <class T> bool parseWhole(const std::string& s, T& out, T lo, T hi) {
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "WxH", each side 1..maxSide.
inline bool parseSize(const std::string& s, int& w, int& h, int maxSide) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return parseWhole(s.substr(0, x), w, 1, maxSide) && parseWhole(s.substr(x + 1), h, 1, maxSide);
}

// Walks a command line; an option's value is the next argument.
class ArgCursor {
  public:
    explicit ArgCursor(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    // The current argument; advances past it.
    const std::string& take() { return args_[i_++]; }
    // The value of option `option`; false (and `error` set) when none is left.
    bool value(const std::string& option, std::string& v, std::string& error) {
        if (done()) {
            error = option + " needs a value";
            return false;
        }
        v = take();
        return true;
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

// One option of a host's command line: how --help shows it and how it is
// read. Each host keeps one table of these, so the parser, the usage line
// and --help cannot tell different stories.
template <class Options> struct OptionRow {
    const char* name;  // "--seed"
    const char* value; // what follows it in --help ("N", "S FILE"); empty for a switch
    const char* what;  // one line of explanation
    // Reads the option's values from `cur` into `o`; false with `error` set.
    bool (*read)(Options& o, ArgCursor& cur, const std::string& name, std::string& error);
};

// Reads `args` through `rows`; "-h" is "--help", and reading stops at it
// (Options has a `help` flag). Any argument that is not an option goes to
// `operand(arg, error)`, which returns false to refuse it. Returns the
// error, empty when the command line is good.
template <class Options, class Operand>
std::string parseCommandLine(std::span<const OptionRow<Options>> rows, const std::vector<std::string>& args,
                             Options& o, Operand operand) {
    std::string error;
    ArgCursor cur(args);
    while (!cur.done()) {
        const std::string arg = cur.take();
        const std::string name = arg == "-h" ? "--help" : arg;
        const OptionRow<Options>* row = nullptr;
        for (const OptionRow<Options>& r : rows)
            if (name == r.name) row = &r;
        if (row) {
            if (!row->read(o, cur, name, error)) return error;
            if (o.help) return {};
        } else if (name.size() > 1 && name[0] == '-') {
            return "unknown option " + quotedText(name);
        } else if (!operand(name, error)) {
            return error;
        }
    }
    return {};
}

// "--size WxH", "--fullscreen": an option as usage and --help show it.
template <class Options> std::string shownOption(const OptionRow<Options>& r) {
    std::string s = r.name;
    if (*r.value) s.append(" ").append(r.value);
    return s;
}

// "usage: PROGRAM [--a X] [--b] ... OPERANDS", wrapped under the program name
// before column 90.
template <class Options>
std::string usageText(const std::string& program, std::span<const OptionRow<Options>> rows,
                      const std::string& operands) {
    constexpr std::size_t kWidth = 90;
    const std::string head = "usage: " + program;
    std::vector<std::string> items;
    for (const OptionRow<Options>& r : rows)
        items.push_back(std::string("[").append(shownOption(r)).append("]"));
    if (!operands.empty()) items.push_back(operands);
    std::string out = head;
    std::size_t column = head.size();
    for (const std::string& item : items) {
        if (column + 1 + item.size() > kWidth && column > head.size()) {
            out.append("\n").append(head.size(), ' ');
            column = head.size();
        }
        out += " " + item;
        column += 1 + item.size();
    }
    return out + "\n";
}

// One line of --help: the option (or operand) and its explanation.
struct HelpLine {
    std::string left;
    std::string what;
};

// The usage, what the program does, then one line per option with the
// explanations lined up in one column.
inline std::string helpText(const std::string& usage, const std::string& about,
                            const std::vector<HelpLine>& lines) {
    std::size_t width = 0;
    for (const HelpLine& l : lines) width = std::max(width, l.left.size());
    std::string out = usage + "\n" + about + "\n\n";
    for (const HelpLine& l : lines)
        out.append("  ").append(l.left).append(width - l.left.size() + 2, ' ').append(l.what).append("\n");
    return out;
}

template <class Options> std::vector<HelpLine> helpLines(std::span<const OptionRow<Options>> rows) {
    std::vector<HelpLine> lines;
    for (const OptionRow<Options>& r : rows) lines.push_back({shownOption(r), r.what});
    return lines;
}

// A value that must not be empty: "--trace: the file name is empty".
inline bool readText(ArgCursor& cur, const std::string& name, const char* noun, std::string& out,
                     std::string& error) {
    if (!cur.value(name, out, error)) return false;
    if (!out.empty()) return true;
    error = name + ": the " + noun + " is empty";
    return false;
}

// Readers for the common kinds of row: a switch sets a flag; a text option
// takes one value that must not be empty.
template <class Options, bool Options::*Flag, bool Value = true>
bool setSwitch(Options& o, ArgCursor&, const std::string&, std::string&) {
    o.*Flag = Value;
    return true;
}

inline constexpr char kFileName[] = "file name";
inline constexpr char kFolderName[] = "folder name";
inline constexpr char kClassName[] = "class name";

template <class Options, std::string Options::*Field, const char* Noun>
bool readTextInto(Options& o, ArgCursor& cur, const std::string& name, std::string& error) {
    return readText(cur, name, Noun, o.*Field, error);
}

// The values of --seed and --size, with the messages both hosts print.
inline bool parseSeedArg(const std::string& v, std::uint64_t& seed, std::string& error) {
    if (parseWhole<std::uint64_t>(v, seed, 0, std::numeric_limits<std::int64_t>::max())) return true;
    error = "--seed: " + quotedText(v) + " is not a whole number from 0 to 2^63-1";
    return false;
}

inline bool parseSizeArg(const std::string& v, int& w, int& h, int maxSide, std::string& error) {
    if (parseSize(v, w, h, maxSide)) return true;
    error = "--size: " + quotedText(v) + " is not WxH with sides from 1 to " + std::to_string(maxSide);
    return false;
}

// Asset roots in search order: the user's art first, then the generated
// placeholder pack when it exists.
inline std::vector<std::string> assetRoots(const std::string& userDir, const std::string& pack) {
    std::vector<std::string> roots;
    if (!userDir.empty()) roots.push_back(userDir);
    std::error_code ec;
    if (!pack.empty() && std::filesystem::is_directory(pack, ec)) roots.push_back(pack);
    return roots;
}

// The pack a host falls back on: --pack when given, else the one the build
// generated. Its manifest gives every image its size and stand-in.
inline std::string packFolder(const std::string& packOption, const std::string& builtPack) {
    return packOption.empty() ? builtPack : packOption;
}

// The message for --assets or --pack naming no folder; empty when both are
// unset or folders.
inline std::string assetFolderError(const std::string& userDir, const std::string& packOption) {
    const std::pair<const char*, const std::string*> given[] = {{"--assets", &userDir},
                                                                {"--pack", &packOption}};
    for (const auto& [option, dir] : given) {
        std::error_code ec;
        if (!dir->empty() && !std::filesystem::is_directory(*dir, ec))
            return std::string(option) + ": no folder " + quotedText(*dir, kQuotedPathMost);
    }
    return {};
}

} // namespace chores::host

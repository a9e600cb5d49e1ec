/*
 * Reads the runner's command line into SimOptions from one table, kRows. The same table feeds the
 * option parser, the usage text and the help, so one new row serves all three. The row functions
 * written out here store a value in the options, or return false with the reason in error; the
 * script name, which has no row, is taken by a callback in parseOptions. The usage and help texts
 * are each built once, on first use.
 */
#include "hosts/sim/SimOptions.h"

#include "hosts/common/HostArgs.h"
#include "hosts/common/QuotedText.h"

#include <limits>

namespace chores::sim {

namespace {

using host::ArgCursor;
using Row = host::OptionRow<SimOptions>;

constexpr Row kRows[] = {
    {"--seed", "N", "random seed; the same seed and script give the same run (default 1)",
     [](SimOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         // && stops at a missing value, so the parser runs only on text that was read, and the
         // first error stands.
         return cur.value(name, v, error) && host::parseSeedArg(v, o.seed, error);
     }},
    {"--size", "WxH", "frame size in device pixels (default 1024x768)",
     [](SimOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         return cur.value(name, v, error) && host::parseSizeArg(v, o.width, o.height, kMaxFrameSide, error);
     }},
    {"--start", "CLASS", "open this screen first, e.g. MarketScene; DemoScene is the engine demo",
     host::readTextInto<SimOptions, &SimOptions::startClass, host::kClassName>},
    {"--char", "N", "the shopper character, 1 to 4 (0, the default, leaves the game's choice)",
     [](SimOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         if (!cur.value(name, v, error)) return false;
         // Any int from 0 up is accepted here, including numbers above 4.
         if (host::parseWhole<int>(v, o.charFlag, 0, std::numeric_limits<int>::max())) return true;
         error = name + ": " + host::quotedText(v) + " is not a whole number of 0 or more";
         return false;
     }},
    {"--trace", "FILE", "write every event to FILE as JSON Lines (/dev/stdout to watch)",
     host::readTextInto<SimOptions, &SimOptions::traceFile, host::kFileName>},
    {"--trace-random", "", "trace every draw of the engine's and the platform's random sources as well",
     host::setSwitch<SimOptions, &SimOptions::traceRandom>},
    {"--settings", "FILE",
     "keep the settings in FILE, read at launch and left for the next run (default: fresh)",
     host::readTextInto<SimOptions, &SimOptions::settingsFile, host::kFileName>},
    {"--assets", "DIR", "art in DIR wins over the generated placeholder pack",
     host::readTextInto<SimOptions, &SimOptions::assetsDir, host::kFolderName>},
    {"--pack", "DIR", "fall back on the generated pack in DIR instead of the build's own",
     host::readTextInto<SimOptions, &SimOptions::packDir, host::kFolderName>},
    {"--no-host-class", "", "play as a phone host without the host class: every host call fails",
     host::setSwitch<SimOptions, &SimOptions::hostClass, false>},
    {"--help", "", "print this help and exit", host::setSwitch<SimOptions, &SimOptions::help>},
};

const std::string& usageText() {
    static const std::string text = host::usageText<SimOptions>("chores-sim", kRows, "SCRIPT");
    return text;
}

} // namespace

// The pointer stays good because the string in usageText is built once and not changed. It is set
// during static initialisation, so initialisers in other source files must not rely on it: it may
// still be null there.
const char* const kUsage = usageText().c_str();

const std::string& helpText() {
    static const std::string text = [] {
        std::vector<host::HelpLine> lines = host::helpLines<SimOptions>(kRows);
        // SCRIPT is not an option and has no row, so its help line is added by hand after those of
        // the table.
        lines.push_back({"SCRIPT", "the script to play ('-': standard input); dumps and screenshots land in "
                                   "the current folder"});
        return host::helpText(usageText(),
                              "Plays a scripted session headless, at fixed 60 Hz frames, the same way "
                              "every time.",
                              lines);
    }();
    return text;
}

OptionsParse parseOptions(const std::vector<std::string>& args) {
    OptionsParse out;
    SimOptions& o = out.options;
    // A flag of its own, rather than a test for an empty script name, so that an empty argument
    // also counts as the one script.
    bool haveScript = false;
    out.error =
        host::parseCommandLine<SimOptions>(kRows, args, o, [&](const std::string& a, std::string& error) {
            if (haveScript) {
                error = "more than one script given (" + host::quotedText(o.script, host::kQuotedPathMost) +
                        ", " + host::quotedText(a, host::kQuotedPathMost) + ")";
                return false;
            }
            o.script = a;
            haveScript = true;
            return true;
        });
    // Reported only if parsing went well, so an earlier message is kept, and not with --help,
    // which needs no script.
    if (out.ok() && !haveScript && !o.help) out.error = "no script given";
    return out;
}

} // namespace chores::sim

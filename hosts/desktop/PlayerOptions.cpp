/*
 * Reads the player's command line through one table, kRows, where each row ties an option's
 * spelling and help text to the function that stores its value. The usage line and the --help text
 * are built from the same rows, so a new row reaches all three. A row's reader returns false with
 * the error text filled in when its value is missing or bad, and parsePlayerOptions passes the
 * resulting text on in PlayerOptionsParse::error.
 */
#include "hosts/desktop/PlayerOptions.h"

#include "hosts/common/HostArgs.h"

#include <charconv>
#include <cmath>

namespace chores::desktop {

namespace {

using host::ArgCursor;
using Row = host::OptionRow<PlayerOptions>;

// The whole string has to be one number: from_chars stops at the first character it cannot use, so
// "5s" leaves r.ptr short of the end and is refused. Both limits are inclusive, and `out` is
// written only on success.
bool parseSeconds(const std::string& s, double& out) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "nan" and "inf". A NaN would slip past both range comparisons, which
    // are false for it, so isfinite has to stay.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
        v > kMaxScreenshotSeconds)
        return false;
    out = v;
    return true;
}

constexpr Row kRows[] = {
    {"--size", "WxH", "window size in screen coordinates (default 1024x768)",
     [](PlayerOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         return cur.value(name, v, error) && host::parseSizeArg(v, o.width, o.height, kMaxWindowSide, error);
     }},
    {"--fullscreen", "", "fill the whole screen", host::setSwitch<PlayerOptions, &PlayerOptions::fullscreen>},
    {"--assets", "DIR", "art in DIR wins over the generated placeholder pack",
     host::readTextInto<PlayerOptions, &PlayerOptions::assetsDir, host::kFolderName>},
    {"--pack", "DIR", "fall back on the generated pack in DIR instead of the build's own",
     host::readTextInto<PlayerOptions, &PlayerOptions::packDir, host::kFolderName>},
    {"--seed", "N", "random seed (default: from the clock)",
     [](PlayerOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         // Parsed into a local first, so o.seed is set only by a good number. That keeps "no seed
         // given" apart from an explicit seed of 0.
         std::uint64_t seed = 0;
         if (!cur.value(name, v, error) || !host::parseSeedArg(v, seed, error)) return false;
         o.seed = seed;
         return true;
     }},
    {"--verbose", "", "also report missing assets, host calls and the system libraries' own messages",
     host::setSwitch<PlayerOptions, &PlayerOptions::verbose>},
    {"--record", "FILE", "write the session to FILE as a chores-sim script that replays it",
     host::readTextInto<PlayerOptions, &PlayerOptions::recordFile, host::kFileName>},
    {"--start", "CLASS", "open this screen first, e.g. MarketScene (a wrong name lists the right ones)",
     host::readTextInto<PlayerOptions, &PlayerOptions::startClass, host::kClassName>},
    {"--screenshot-after", "S FILE", "after S seconds of play write the picture to FILE (PNG) and quit",
     [](PlayerOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         std::string v;
         if (!cur.value(name, v, error)) return false;
         // Two values are taken in order, S and then FILE; a bad S fails before FILE is read.
         if (!parseSeconds(v, o.screenshotAfter)) {
             // The 3600 in this text is written by hand and has to follow kMaxScreenshotSeconds.
             error = name + ": '" + v + "' is not a number of seconds from 0 to 3600";
             return false;
         }
         return host::readText(cur, name, host::kFileName, o.screenshotFile, error);
     }},
    {"--help", "", "print this help and exit", host::setSwitch<PlayerOptions, &PlayerOptions::help>},
};

} // namespace

const std::string& playerUsage() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::string text = host::usageText<PlayerOptions>("chores", kRows, "");
    return text;
}

const std::string& playerHelp() {
    static const std::string text = host::helpText(
        playerUsage(),
        "Plays the game in a window. The mouse is a finger; Escape or Backspace is the back key.",
        host::helpLines<PlayerOptions>(kRows));
    return text;
}

PlayerOptionsParse parsePlayerOptions(const std::vector<std::string>& args) {
    PlayerOptionsParse out;
    out.error = host::parseCommandLine<PlayerOptions>(
        kRows, args, out.options, [](const std::string& a, std::string& error) {
            error = "unexpected argument '" + a + "' (the player takes options only)";
            return false;
        });
    return out;
}

} // namespace chores::desktop

/*
 * Turns the page's arguments into a WebOptions through one table, read by both the parser and the
 * help text, so a row added there is accepted and documented together. Each row carries its own
 * handler, which stores into the options or fails with a reason.
 */
#include "hosts/web/WebOptions.h"

#include "hosts/common/HostArgs.h"

namespace chores::web {

namespace {

using host::ArgCursor;
using Row = host::OptionRow<WebOptions>;

constexpr Row kRows[] = {
    {"--start", "CLASS", "open this screen first, e.g. MarketScene (address: ?start=CLASS)",
     host::readTextInto<WebOptions, &WebOptions::startClass, host::kClassName>},
    {"--seed", "N", "random seed (default: from the clock; address: ?seed=N)",
     [](WebOptions& o, ArgCursor& cur, const std::string& name, std::string& error) {
         // Parsed into a local first, so a missing or malformed number leaves `seed` unset.
         std::string v;
         std::uint64_t seed = 0;
         if (!cur.value(name, v, error) || !host::parseSeedArg(v, seed, error)) return false;
         o.seed = seed;
         return true;
     }},
    {"--verbose", "", "also report missing assets (address: ?verbose)",
     host::setSwitch<WebOptions, &WebOptions::verbose>},
    {"--help", "", "print this help (address: ?help)", host::setSwitch<WebOptions, &WebOptions::help>},
};

} // namespace

const std::string& webHelp() {
    // Built on the first call and kept, so the returned reference stays good.
    static const std::string text = host::helpText(
        host::usageText<WebOptions>("index.html", kRows, ""),
        "Plays the game in the page. The mouse is a finger; Escape, Backspace or the browser's back "
        "button is the back key.",
        host::helpLines<WebOptions>(kRows));
    return text;
}

WebOptionsParse parseWebOptions(const std::vector<std::string>& args) {
    WebOptionsParse out;
    // On an error the options may be partly filled; the caller checks ok() before using them.
    out.error = host::parseCommandLine<WebOptions>(kRows, args, out.options,
                                                   [](const std::string& arg, std::string& error) {
                                                       error = "unexpected " + host::quotedText(arg);
                                                       return false;
                                                   });
    return out;
}

} // namespace chores::web

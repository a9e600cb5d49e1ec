#include "hosts/desktop/PlayerOptions.h"

#include "hosts/common/HostArgs.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace chores::desktop {

const char* const kPlayerUsage =
    "usage: chores [--size WxH] [--fullscreen] [--assets DIR] [--seed N] [--verbose]\n"
    "              [--record FILE] [--start CLASS] [--screenshot-after S FILE]\n";

namespace {

using host::parseWhole;

bool parseSeconds(const std::string& s, double& out) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
        v > kMaxScreenshotSeconds)
        return false;
    out = v;
    return true;
}

} // namespace

PlayerOptionsParse parsePlayerOptions(const std::vector<std::string>& args) {
    PlayerOptionsParse out;
    PlayerOptions& o = out.options;
    host::ArgCursor cur(args);
    while (!cur.done()) {
        const std::string& a = cur.take();
        auto valueOf = [&](std::string& v) { return cur.value(a, v, out.error); };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--size") {
            if (!valueOf(v) || !host::parseSizeArg(v, o.width, o.height, kMaxWindowSide, out.error))
                return out;
        } else if (a == "--seed") {
            if (!valueOf(v)) return out;
            std::uint64_t seed = 0;
            if (!host::parseSeedArg(v, seed, out.error)) return out;
            o.seed = seed;
        } else if (a == "--assets" || a == "--record" || a == "--start") {
            if (!valueOf(v)) return out;
            if (v.empty()) {
                out.error = a + " needs a value";
                return out;
            }
            (a == "--assets" ? o.assetsDir : a == "--record" ? o.recordFile : o.startClass) = v;
        } else if (a == "--screenshot-after") {
            if (!valueOf(v)) return out;
            if (!parseSeconds(v, o.screenshotAfter)) {
                out.error = "--screenshot-after: '" + v + "' is not a number of seconds from 0 to 3600";
                return out;
            }
            std::string file;
            if (!valueOf(file)) return out;
            if (file.empty()) {
                out.error = "--screenshot-after needs a file";
                return out;
            }
            o.screenshotFile = file;
        } else {
            out.error = "unknown option '" + a + "'";
            return out;
        }
    }
    return out;
}

} // namespace chores::desktop

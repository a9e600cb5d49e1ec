#include "hosts/sim/SimOptions.h"

#include "hosts/common/HostArgs.h"

#include <charconv>
#include <limits>

namespace chores::sim {

const char* const kUsage =
    "usage: chores-sim [--seed N] [--size WxH] [--start CLASS] [--char N] [--trace FILE]\n"
    "                  [--assets DIR] [--no-host-class] SCRIPT\n";

namespace {

using host::parseWhole;

bool parseSize(const std::string& s, int& w, int& h) {
    return host::parseSize(s, w, h, kMaxFrameSide);
}

} // namespace

OptionsParse parseOptions(const std::vector<std::string>& args) {
    OptionsParse out;
    SimOptions& o = out.options;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valueOf = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                out.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--no-host-class") {
            o.hostClass = false;
        } else if (a == "--seed") {
            if (!valueOf(v)) return out;
            if (!parseWhole<std::uint64_t>(v, o.seed, 0, std::numeric_limits<std::int64_t>::max())) {
                out.error = "--seed: '" + v + "' is not a whole number from 0 to 2^63-1";
                return out;
            }
        } else if (a == "--size") {
            if (!valueOf(v)) return out;
            if (!parseSize(v, o.width, o.height)) {
                out.error =
                    "--size: '" + v + "' is not WxH with sides from 1 to " + std::to_string(kMaxFrameSide);
                return out;
            }
        } else if (a == "--start") {
            if (!valueOf(o.startClass)) return out;
            if (o.startClass.empty()) {
                out.error = "--start: the class name is empty";
                return out;
            }
        } else if (a == "--char") {
            if (!valueOf(v)) return out;
            if (!parseWhole<int>(v, o.charFlag, 0, std::numeric_limits<int>::max())) {
                out.error = "--char: '" + v + "' is not a whole number of 0 or more";
                return out;
            }
        } else if (a == "--trace") {
            if (!valueOf(o.traceFile)) return out;
            if (o.traceFile.empty()) {
                out.error = "--trace: the file name is empty";
                return out;
            }
        } else if (a == "--assets") {
            if (!valueOf(o.assetsDir)) return out;
            if (o.assetsDir.empty()) {
                out.error = "--assets: the folder name is empty";
                return out;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            out.error = "unknown option '" + a + "'";
            return out;
        } else if (haveScript) {
            out.error = "more than one script given ('" + o.script + "', '" + a + "')";
            return out;
        } else {
            o.script = a;
            haveScript = true;
        }
    }
    if (!haveScript) out.error = "no script given";
    return out;
}

} // namespace chores::sim

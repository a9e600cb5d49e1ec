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

} // namespace

OptionsParse parseOptions(const std::vector<std::string>& args) {
    OptionsParse out;
    SimOptions& o = out.options;
    bool haveScript = false;
    host::ArgCursor cur(args);
    while (!cur.done()) {
        const std::string& a = cur.take();
        auto valueOf = [&](std::string& v) { return cur.value(a, v, out.error); };
        std::string v;
        if (a == "--no-host-class") {
            o.hostClass = false;
        } else if (a == "--seed") {
            if (!valueOf(v) || !host::parseSeedArg(v, o.seed, out.error)) return out;
        } else if (a == "--size") {
            if (!valueOf(v) || !host::parseSizeArg(v, o.width, o.height, kMaxFrameSide, out.error))
                return out;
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

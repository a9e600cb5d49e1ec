// The runner's command line: the input is its arguments, split at NUL
// bytes. Any arguments give options inside their limits or one short,
// printable message.
#include "hosts/sim/SimOptions.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MessageCheck.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const chores::sim::OptionsParse parsed = chores::sim::parseOptions(args);
    if (!parsed.ok()) {
        chores::fuzz::checkMessage(parsed.error);
        return 0;
    }
    const chores::sim::SimOptions& o = parsed.options;
    FUZZ_CHECK(o.width >= 1 && o.width <= chores::sim::kMaxFrameSide);
    FUZZ_CHECK(o.height >= 1 && o.height <= chores::sim::kMaxFrameSide);
    FUZZ_CHECK(o.seed <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    FUZZ_CHECK(o.charFlag >= 0);
    return 0;
}

// The runner's script reader: any text gives either commands the player
// can run as they stand (frame counts, coordinates, touch ids and file names
// inside their limits) or one "line N: ..." message about a line of the
// text, short and printable whatever the line held. Each `expect` it reads
// is also checked against a small dump: it holds, or says why not in a
// printable line.
#include "hosts/sim/Script.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MessageCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const chores::sim::ScriptParse parsed = chores::sim::parseScript(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!parsed.ok()) {
        FUZZ_CHECK(parsed.commands.empty());
        FUZZ_CHECK(parsed.error.rfind("line ", 0) == 0);
        const int line = std::atoi(parsed.error.c_str() + 5);
        FUZZ_CHECK(line >= 1 && line <= lines);
        chores::fuzz::checkMessage(parsed.error);
        return 0;
    }
    using Op = chores::sim::ScriptCommand::Op;
    static const std::string kDump =
        R"({"frame":3,"scene":"A","paused":false,"root":{"kind":"scene","tag":-1,"children":[)"
        R"({"kind":"layer","class":"A","state":{"n":1},"children":[{"kind":"label","text":"X 2","children":[]}]}]}})";
    static const chores::sim::Json kDoc = *chores::sim::JsonReader::parse(kDump);
    int previous = 0;
    for (const chores::sim::ScriptCommand& c : parsed.commands) {
        FUZZ_CHECK(c.line > previous && c.line <= lines);
        previous = c.line;
        FUZZ_CHECK(c.frames >= 0 && c.frames <= chores::sim::kMaxFramesPerCommand);
        FUZZ_CHECK(c.touchId >= 0);
        for (float v : {c.x1, c.y1, c.x2, c.y2})
            FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= chores::sim::kMaxCoordinate);
        if (c.op == Op::Dump || c.op == Op::Screenshot) FUZZ_CHECK(!c.file.empty() && c.file.back() != '/');
        // A check keeps its words as written, for the message it may fail with.
        if (c.op == Op::Expect) {
            FUZZ_CHECK(!c.expect.path.empty() && !c.expect.op.empty() && !c.expect.value.empty());
            const auto failure =
                chores::sim::checkExpectation(c.expect, kDoc, kDump, [](const std::string& key) {
                    return std::optional<bool>(key == "on");
                });
            if (failure) chores::fuzz::checkMessage(*failure);
        }
    }
    return 0;
}

// The settings file: any bytes read as a set of settings or as none, and a
// flush writes a file that reads back as exactly what was read, so the
// written form is a fixed point and every key survives its escaping.
#include "engine/resources/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kHeader = "chores-settings 1\n";

// (key, value) of each line of a file the store wrote: "1 key" or "0 key",
// keys escaped as the store escapes them.
std::vector<std::pair<std::string, bool>> records(std::string_view text) {
    std::vector<std::pair<std::string, bool>> out;
    FUZZ_CHECK(text.substr(0, kHeader.size()) == kHeader);
    text.remove_prefix(kHeader.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        FUZZ_CHECK(end != std::string_view::npos && end >= 2);
        const std::string_view line = text.substr(0, end);
        FUZZ_CHECK((line[0] == '0' || line[0] == '1') && line[1] == ' ');
        std::string key;
        for (std::size_t i = 2; i < line.size(); ++i) {
            if (line[i] != '\\') {
                key += line[i];
                continue;
            }
            FUZZ_CHECK(++i < line.size() && (line[i] == '\\' || line[i] == 'n'));
            key += line[i] == 'n' ? '\n' : '\\';
        }
        out.emplace_back(std::move(key), line[0] == '1');
        text.remove_prefix(end + 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const chores::fuzz::Scratch& scratch = chores::fuzz::Scratch::get();
    const std::string path = scratch / "settings.xml";
    chores::fuzz::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    std::string first;
    {
        eng::SettingsStore store(path);
        FUZZ_CHECK(store.flush());
        first = chores::fuzz::readFile(path);
    }
    eng::SettingsStore again(path);
    for (const auto& [key, value] : records(first)) FUZZ_CHECK(again.getBool(key, !value) == value);
    FUZZ_CHECK(again.flush());
    FUZZ_CHECK(chores::fuzz::readFile(path) == first);
    return 0;
}

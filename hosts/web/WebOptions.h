#pragma once
// What the page passes the game from its address (index.html?start=MarketScene&seed=7&verbose):
//   --start CLASS  --seed N  --verbose  --help
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chores::web {

struct WebOptions {
    std::string startClass;            // empty: the home screen
    std::optional<std::uint64_t> seed; // none: from the time
    bool verbose = false;
    bool help = false;
};

struct WebOptionsParse {
    WebOptions options;
    std::string error; // empty when good
    bool ok() const { return error.empty(); }
};

WebOptionsParse parseWebOptions(const std::vector<std::string>& args);
const std::string& webHelp();

} // namespace chores::web

#pragma once
// Any runner script as a GoogleTest case: playScript() runs chores-sim's
// main in this process, in a fresh folder that is the current one while it
// plays (the script's dumps land there), with the trace written there too,
// and hands back what a run of the program leaves: its exit status, standard
// error, the trace (its text and its lines read), and every dump it wrote.
// Tests have no renderer, so a stand-in takes the pictures: it writes
// nothing, notes which were asked for and tells `onPicture`, when given,
// so a test can look at the game at that moment.
//
//   const ScriptRun run = playScript("scripts/sim/trip.script", {"--seed", "1"});
//   EXPECT_EQ(run.status, 0) << run.err;
#include "engine/platform/Engine.h"
#include "hosts/sim/JsonReader.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace chores::test {

using sim::Json;
using sim::JsonReader;

struct ScriptPicture {
    std::string file;
    std::uint64_t frame;
};

struct ScriptRun {
    int status = -1;
    std::string err;                     // standard error
    std::string trace;                   // the trace file, byte for byte
    std::vector<Json> events;            // its lines, read
    std::map<std::string, Json> dumps;   // each .json the run wrote, by file name
    std::vector<ScriptPicture> pictures; // in the order they were asked for

    // The trace's events of kind `ev`.
    std::vector<const Json*> eventsOf(const std::string& ev) const {
        std::vector<const Json*> out;
        for (const Json& e : events)
            if (const Json* k = e.get("ev"); k && k->str == ev) out.push_back(&e);
        return out;
    }
};

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Plays `script` (relative to the repository when not absolute) with the
// runner's options `args`.
inline ScriptRun playScript(const std::string& script, std::vector<std::string> args = {},
                            std::function<void(const std::string& file)> onPicture = nullptr) {
    namespace fs = std::filesystem;
    ScriptRun run;
    fs::path path(script);
#ifdef CHORES_REPO_DIR
    if (path.is_relative()) path = fs::path(CHORES_REPO_DIR) / path;
#endif
    path = fs::absolute(path);
    sim::setScreenshotHook([&run, &onPicture](const std::string& file) {
        run.pictures.push_back({file, eng::Engine::get().frameCount()});
        if (onPicture) onPicture(file);
        return true;
    });
    sim::TempFolder dir("chores-play");
    const fs::path before = fs::current_path();
    struct Restore {
        fs::path to;
        ~Restore() {
            sim::setScreenshotHook(nullptr);
            std::error_code ec;
            fs::current_path(to, ec);
        }
    } restore{before};
    EXPECT_FALSE(dir.path().empty()) << "no folder to play in";
    if (dir.path().empty()) return run;
    fs::current_path(dir.path());

    const std::string trace = "played-trace.jsonl";
    args.insert(args.end(), {"--trace", trace, path.string()});
    std::ostringstream err;
    run.status = sim::simMain(args, err);
    run.err = err.str();
    run.trace = readWhole(trace);
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        std::optional<Json> j = JsonReader::parse(line);
        EXPECT_TRUE(j.has_value()) << "a trace line is not JSON: " << line;
        if (j) run.events.push_back(std::move(*j));
    }
    for (const fs::directory_entry& f : fs::directory_iterator(dir.path())) {
        if (f.path().extension() != ".json") continue;
        std::optional<Json> j = JsonReader::parse(readWhole(f.path()));
        EXPECT_TRUE(j.has_value()) << "a dump is not JSON: " << f.path().filename();
        if (j) run.dumps.emplace(f.path().filename().string(), std::move(*j));
    }
    return run;
}

} // namespace chores::test

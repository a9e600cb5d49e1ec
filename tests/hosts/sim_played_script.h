#pragma once
// One of the repository's scripts played through the real game in this
// process, with its trace read back as events and its screenshots noted:
// this binary has no renderer, so a stand-in takes the pictures and only
// records which and when.
#include "engine/platform/Engine.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"
#include "tests/hosts/sim_json_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {

struct PlayedEvent {
    std::uint64_t frame;
    std::string ev;
    std::string what; // the file, scene name, host method or log text
};

struct PlayedShot {
    std::string file;
    std::uint64_t frame;
};

struct PlayedScript {
    std::vector<PlayedEvent> events;
    std::vector<PlayedShot> shots;

    std::vector<std::uint64_t> framesOf(const std::string& ev, const std::string& what) const {
        std::vector<std::uint64_t> out;
        for (const PlayedEvent& e : events)
            if (e.ev == ev && e.what == what) out.push_back(e.frame);
        return out;
    }
    std::vector<std::uint64_t> effectFrames(const std::string& file) const {
        return framesOf("effect", file);
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const PlayedEvent& e : events)
            if (e.ev == "scene") out.push_back(e.what);
        return out;
    }
};

// Runs chores-sim's main on `args` (the trace option is added) and reads
// the trace back.
inline PlayedScript playScript(std::vector<std::string> args) {
    PlayedScript played;
    setScreenshotHook([&played](const std::string& file) {
        played.shots.push_back({file, eng::Engine::get().frameCount()});
        return true;
    });
    struct Unhook {
        ~Unhook() { setScreenshotHook(nullptr); }
    } unhook;
    TempFolder dir;
    const std::string trace = dir.path() + "/played.jsonl";
    args.insert(args.begin(), {"--trace", trace});
    std::ostringstream err;
    EXPECT_EQ(simMain(args, err), kExitOk) << err.str();
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::optional<Json> j = JsonReader::parse(line);
        EXPECT_TRUE(j.has_value()) << line;
        if (!j) continue;
        PlayedEvent e{static_cast<std::uint64_t>(j->get("frame")->num), j->get("ev")->str, {}};
        for (const char* key : {"file", "name", "method", "text"})
            if (const Json* v = j->get(key)) e.what = v->str;
        played.events.push_back(e);
    }
    return played;
}

} // namespace chores::sim::test

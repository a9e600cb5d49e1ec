#pragma once
// One of the repository's scripts played through the real game in this
// process, with its trace read back as events and its screenshots noted:
// this binary has no renderer, so a stand-in takes the pictures and only
// records which and when, and whatever else of the game's state at that
// moment the test asks it to note.
#include "engine/platform/Engine.h"
#include "hosts/sim/SimRunner.h"
#include "tests/hosts/sim_json_reader.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace chores::sim::test {

struct PlayedEvent {
    std::uint64_t frame;
    std::string ev;
    std::string what;  // the file, scene name, host method or log text
    bool loop = false; // effects and music: played looping
};

// What a test notes at a picture when it asks for nothing more.
struct NoNote {};

template <class Note = NoNote> struct PlayedShot {
    std::string file;
    std::uint64_t frame;
    Note note{};
};

template <class Note = NoNote> struct PlayedScript {
    std::vector<PlayedEvent> events;
    std::vector<PlayedShot<Note>> shots;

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
    // The pictures as (file, frame), in the order they were taken.
    std::vector<std::pair<std::string, std::uint64_t>> pictures() const {
        std::vector<std::pair<std::string, std::uint64_t>> out;
        for (const PlayedShot<Note>& s : shots) out.emplace_back(s.file, s.frame);
        return out;
    }
};

// Runs chores-sim's main on `args` (the script last) and reads the trace
// back. `noteNow`, when given, is asked at each picture for the state the
// test wants to see then.
template <class Note = NoNote>
PlayedScript<Note> playScript(std::vector<std::string> args, std::function<Note()> noteNow = nullptr) {
    PlayedScript<Note> played;
    const std::string script = args.back();
    args.pop_back();
    const chores::test::ScriptRun run =
        chores::test::playScript(script, std::move(args), [&played, &noteNow](const std::string& file) {
            played.shots.push_back({file, eng::Engine::get().frameCount(), noteNow ? noteNow() : Note{}});
        });
    EXPECT_EQ(run.status, kExitOk) << run.err;
    for (const Json& j : run.events) {
        PlayedEvent e{static_cast<std::uint64_t>(j.get("frame")->num), j.get("ev")->str, {}};
        for (const char* key : {"file", "name", "method", "text"})
            if (const Json* v = j.get(key)) e.what = v->str;
        if (const Json* v = j.get("loop")) e.loop = v->b;
        played.events.push_back(e);
    }
    return played;
}

} // namespace chores::sim::test

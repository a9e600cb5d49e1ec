// A seeded storm of touches on the cleaning level: up to three fingers at
// once landing on the tool buttons, the litter and anywhere else, dragging,
// lifting and being cancelled, the pause panel opened and closed now and
// then. After every frame the room must still make sense: no tool or piece
// left half-handled, no working loop playing that the level no longer
// knows of, dirt that only ever fades, tasks that only ever count once. A
// panel button that leaves the level starts a fresh room. The sanitizer
// build runs it too, so a stale pointer, a leak or undefined behaviour on
// any of these paths fails it.
#include "tests/game/cleaning_harness.h"

#include <array>
#include <map>
#include <random>
#include <set>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class CleaningStormTest : public CleaningHarness, public ::testing::WithParamInterface<unsigned> {
  protected:
    struct Finger {
        bool down = false;
        eng::Vec2 at;
    };

    // Loops started and not stopped since the room was built.
    std::set<int> loopsPlaying() const {
        std::set<int> playing;
        for (std::size_t i = soundsSeen; i < sounds.size(); ++i) {
            const eng::AudioEvent& e = sounds[i].event;
            if (e.kind == Kind::EffectPlay && e.loop) playing.insert(e.id);
            if (e.kind == Kind::EffectStop) playing.erase(e.id);
            if (e.kind == Kind::EffectsStopAll) playing.clear();
        }
        return playing;
    }

    void checkRoom() {
        ASSERT_GE(room->state().activeTool, 0);
        ASSERT_LE(room->state().activeTool, 4);
        ASSERT_GE(room->state().pickedLitter, 0);
        ASSERT_LE(room->state().pickedLitter, 5);
        ASSERT_TRUE((room->state().litterInBin >= 0 && room->state().litterInBin <= 5) ||
                    room->state().litterInBin == 10000);
        ASSERT_TRUE(room->chromeState().tasksDone <= 5 || room->chromeState().tasksDone == 1000);
        for (const ToolCase& t : kToolCases) {
            SCOPED_TRACE(t.name);
            const int done = room->state().*t.done;
            ASSERT_TRUE(done == 0 || done == t.doneValue);
            eng::Sprite* dirt = room->state().*t.dirt;
            const int opacity = dirt->opacity();
            ASSERT_LE(opacity, lastOpacity[static_cast<std::size_t>(t.value)]);
            lastOpacity[static_cast<std::size_t>(t.value)] = opacity;
        }
        // Every loop still playing belongs to the tool in hand, which knows it.
        const std::set<int> playing = loopsPlaying();
        ASSERT_LE(playing.size(), 1u);
        if (!playing.empty()) {
            ASSERT_NE(room->state().activeTool, 0);
            const ToolCase& t = kToolCases[static_cast<std::size_t>(room->state().activeTool - 1)];
            ASSERT_EQ(room->state().*t.soundId, *playing.begin());
        }
        if (room->state().activeTool == 0) {
            for (int CleaningState::*on : {&CleaningState::vacuumSoundOn, &CleaningState::rollerSoundOn,
                                           &CleaningState::spongeSoundOn, &CleaningState::waterSoundOn})
                ASSERT_EQ(room->state().*on, 0);
        }
        // Only the piece in hand is lifted over the others.
        for (std::size_t k = 1; k <= 5; ++k) {
            if (static_cast<int>(k) == room->state().pickedLitter || room->state().litterGone[k] != 0)
                continue;
            ASSERT_EQ(room->state().litter[k]->zOrder(), 10) << k;
        }
        const int counted = room->chromeState().tasksDone == 1000 ? 5 : room->chromeState().tasksDone;
        ASSERT_EQ(starBursts(), static_cast<std::size_t>(counted));
    }

    void freshRoom() {
        startRoom();
        ++rooms;
        soundsSeen = sounds.size();
        lastOpacity.fill(255);
        for (Finger& f : fingers) f.down = false;
    }

    std::array<int, 5> lastOpacity{};
    std::array<Finger, 3> fingers{};
    std::size_t soundsSeen = 0;
    int rooms = 0;
};

TEST_P(CleaningStormTest, TheRoomStaysWholeUnderRandomTouches) {
    std::mt19937 rng(GetParam());
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto within = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    freshRoom();
    std::map<std::string, int> ends;

    for (int frame = 0; frame < 3000; ++frame) {
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            Finger& f = fingers[i];
            const int id = static_cast<int>(i);
            if (!f.down) {
                if (!chance(i == 0 ? 0.2 : 0.03)) continue;
                // Land on a tool button, a piece of litter, the bin or anywhere.
                if (chance(0.4)) {
                    const eng::Vec2 b = kToolCases[rng() % 4].button;
                    // One draw a statement: a call's arguments run in the
                    // compiler's order, and the seed must give the same storm.
                    const float dx = within(-50, 50);
                    const float dy = within(-50, 50);
                    f.at = dp(b.x + dx, b.y + dy);
                } else if (chance(0.5)) {
                    f.at = room->state().litter[1 + rng() % 5]->position();
                } else {
                    f.at = {within(-20, 2068), within(-20, 1172)};
                }
                down(f.at.x, f.at.y, id);
                f.down = true;
            } else if (chance(0.04)) {
                const bool cancelled = chance(0.25);
                if (chance(0.3)) f.at = dropPoint();
                (cancelled ? static_cast<void>(cancel(f.at.x, f.at.y, id)) : up(f.at.x, f.at.y, id));
                ++ends[cancelled ? "cancel" : "up"];
                f.down = false;
            } else {
                // Rub about, now and then heading for the dirt or the bin.
                if (chance(0.05))
                    f.at =
                        chance(0.5) ? dropPoint() : (room->state().*kToolCases[rng() % 4].dirt)->position();
                f.at = {f.at.x + within(-40, 40), f.at.y + within(-40, 40)};
                move(f.at.x, f.at.y, id);
            }
        }
        if (chance(0.002)) room->menu_setting(nullptr);
        if (room->chromeState().panelOpen == 1 && chance(0.02)) room->menu_setting_close(nullptr);
        runFrames(1);
        if (screen<CleanningView>() != room) {
            freshRoom();
            continue;
        }
        SCOPED_TRACE(frame);
        ASSERT_NO_FATAL_FAILURE(checkRoom());
    }
    // The storm did reach every path it is meant to.
    EXPECT_GT(ends["up"], 0);
    EXPECT_GT(ends["cancel"], 0);
    RecordProperty("rooms", rooms);
}

INSTANTIATE_TEST_SUITE_P(Seed, CleaningStormTest, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
} // namespace chores::test

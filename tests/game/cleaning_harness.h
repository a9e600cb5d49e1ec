#pragma once
// The cleaning level under test, in the chrome tests' 2048 x 1152 frame:
// the horizontal (2), vertical (1.5) and uniform (1.75) design scales
// differ, so a place or a size that takes the wrong one shows. The art has
// the placeholder pack's sizes. Touches are given in world points of that
// frame; dp() maps a design point there.
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/kit/VekBeganMenu.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/cleaning/CleanningView.h"
#include "tests/game/chrome_fixture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace chores::test {

// One tool as the tests see it: its button, what it rubs and how long.
struct ToolCase {
    const char* name;
    int value;        // activeTool
    eng::Vec2 button; // design
    eng::Sprite* CleaningState::*tool;
    eng::Sprite* CleaningState::*dirt;
    eng::Sprite* CleaningState::*hint;
    int CleaningState::*done;
    int doneValue;
    int movesToFinish; // overlapping movements
    int step;          // opacity per movement
    const char* sound;
    int CleaningState::*soundId;
    bool soundTestedBeforeMove; // the loop starts one movement late, stops one late
    eng::Vec2 home;             // design
    eng::Vec2 exit;             // design
};

inline const ToolCase kToolCases[] = {
    {"Vacuum",
     1,
     {100, 575},
     &CleaningState::vacuumCleaner,
     &CleaningState::floorDust,
     &CleaningState::vacuumHint,
     &CleaningState::vacuumDone,
     100,
     246,
     1,
     "vaccume cleaner idel.m4a",
     &CleaningState::vacuumSoundId,
     false,
     {128, 712},
     {-1280, 712}},
    {"Roller",
     2,
     {100, 436},
     &CleaningState::paintRoller,
     &CleaningState::wallCrack,
     &CleaningState::rollerHint,
     &CleaningState::rollerDone,
     100,
     246,
     1,
     "Roller.m4a",
     &CleaningState::rollerSoundId,
     true,
     {107, 407},
     {-1070, 407}},
    {"Sponge",
     3,
     {100, 290},
     &CleaningState::sponge,
     &CleaningState::wallStain,
     &CleaningState::spongeHint,
     &CleaningState::spongeDone,
     1,
     86,
     3,
     "Sponge.m4a",
     &CleaningState::spongeSoundId,
     true,
     {100, 332},
     {-1000, 332}},
    {"Water",
     4,
     {100, 150},
     &CleaningState::waterCleaner,
     &CleaningState::floorWater,
     &CleaningState::waterHint,
     &CleaningState::waterDone,
     1,
     86,
     3,
     "sweeping.m4a",
     &CleaningState::waterSoundId,
     true,
     {100, 263},
     {-1000, 263}},
};
inline void PrintTo(const ToolCase& t, std::ostream* os) {
    *os << t.name;
}
inline std::string toolName(const ::testing::TestParamInfo<ToolCase>& i) {
    return i.param.name;
}

class CleaningHarness : public ChromeHarness {
  protected:
    static constexpr Art kCleaningArt[] = {
        {"vacuum-cleaner.png", 220, 380},
        {"color-brush-roller.png", 140, 220},
        {"spanch_To_Wall.png", 130, 90},
        {"water_Cleaner.png", 130, 260},
        {"Flor_Dust_2.png", 440, 170},
        {"Wall_Creck.png", 200, 160},
        {"Wall_Color.png", 180, 140},
        {"Flor_water.png", 260, 110},
        {"Flor_watermalen.png", 90, 70},
        {"Flor_paper.png", 70, 60},
        {"Flor_Leav.png", 70, 60},
        {"flor_Banana.png", 90, 60},
        {"Flor_Apple.png", 64, 64},
        {"DustBin.png", 140, 180},
        {"Icon.png", 57, 57},
        {"HAND.png", 90, 110},
        {"Botton_Vacuum-Cleaner.png", 120, 120},
        {"Button_Roller.png", 120, 120},
        {"Button_Spanch.png", 120, 120},
        {"Button_Water_Cleaner.png", 120, 120},
    };

    void SetUp() override {
        ChromeHarness::SetUp();
        for (const Art& a : kCleaningArt) art(a.name, a.width, a.height);
    }
    // Builds the level and runs its first frame.
    CleanningView* startRoom() {
        room = start<CleanningView>();
        runFrames(1);
        return room;
    }

    // --- tools ----------------------------------------------------------------
    // The finger lands on the tool's button: the tool is chosen this frame.
    void pressTool(const ToolCase& t) {
        const eng::Vec2 p = dp(t.button.x, t.button.y);
        down(p.x, p.y);
        runFrames(1);
    }
    // A world point where the tool, put there, overlaps its dirt.
    eng::Vec2 onDirt(const ToolCase& t) const { return (room->state().*t.dirt)->position(); }
    // `n` movements one frame apart, alternating a point to each side of `at`.
    void rub(eng::Vec2 at, int n, float reach = 1.f) {
        for (int i = 0; i < n; ++i) {
            move(at.x + (i % 2 ? -reach : reach), at.y);
            runFrames(1);
        }
    }
    void moveTo(eng::Vec2 p) {
        move(p.x, p.y);
        runFrames(1);
    }
    void lift(eng::Vec2 p) {
        up(p.x, p.y);
        runFrames(1);
    }
    // A whole stroke that finishes the tool's dirt.
    void finishTool(const ToolCase& t) {
        pressTool(t);
        rub(onDirt(t), t.movesToFinish);
        lift(onDirt(t));
    }

    // --- litter ------------------------------------------------------------------
    eng::Vec2 dropPoint() const { return room->state().dropZone->position(); }
    // Drags piece k from its middle to `to` and lets go there.
    void carry(int k, eng::Vec2 to) {
        const eng::Vec2 from = room->state().litter[static_cast<std::size_t>(k)]->position();
        down(from.x, from.y);
        runFrames(1);
        moveTo(to);
        lift(to);
    }

    // --- what happened ------------------------------------------------------------
    // Loop plays of `file`, with their frames and ids.
    std::vector<SoundEvent> loopsOf(const std::string& file) const {
        std::vector<SoundEvent> out;
        for (const SoundEvent& e : soundsOf(eng::AudioEvent::Kind::EffectPlay))
            if (e.event.file == file && e.event.loop) out.push_back(e);
        return out;
    }
    std::vector<SoundEvent> stopsOf(int id) const {
        std::vector<SoundEvent> out;
        for (const SoundEvent& e : soundsOf(eng::AudioEvent::Kind::EffectStop))
            if (e.event.id == id) out.push_back(e);
        return out;
    }
    std::size_t starBursts() const {
        std::size_t n = 0;
        for (eng::ParticleSystem* p : all<eng::ParticleSystem>()) n += p->zOrder() == 15 ? 1 : 0;
        return n;
    }

    using ChromeHarness::expectAt;
    using ChromeHarness::expectScale;
    static void expectAt(const eng::Node* n, eng::Vec2 world) {
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->x(), world.x);
        EXPECT_FLOAT_EQ(n->y(), world.y);
    }
    static void expectScale(const eng::Node* n, float s) {
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->scaleX(), s);
        EXPECT_FLOAT_EQ(n->scaleY(), s);
    }

    CleanningView* room = nullptr;
};

} // namespace chores::test

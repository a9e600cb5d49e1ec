#pragma once
// The recycling level under test, built by its scene factory in the
// chrome's 2048 x 1152 frame (horizontal scale 2, vertical 1.5, uniform
// 1.75), so a scale or a point mapped on the wrong axis shows. Art has the
// pack's sizes.
//
// Points: the level layer stands 24 points up and lowers every touch by as
// much, so the world point of a node's centre is where a finger hits it,
// and a design point D of the layer is touched at dp(D) + (0, 24).
#include "engine/core/Log.h"
#include "game/levels/recycle/RecycleArea.h"
#include "tests/game/chrome_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace chores::test {

class RecycleHarness : public ChromeHarness {
  protected:
    static constexpr float kLift = 24.f;

    // Seeds whose first draw deals layout 1, 2 and 3.
    static constexpr std::array<std::uint64_t, 3> kLayoutSeed{2, 1, 11};

    void SetUp() override {
        ChromeHarness::SetUp();
        for (const Art& a : kRecycleArt) art(a.name, a.width, a.height);
        eng::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        ChromeHarness::TearDown();
    }

    // A fresh engine with `s` as its seed, the level started on it and its
    // first frame run.
    void startLevel(std::uint64_t s) {
        seed = s;
        makeEngine();
        engine->setDesignResolution(2048, 1152, eng::ResolutionPolicy::ExactFit);
        level = start<RecycleArea>();
        ASSERT_NE(level, nullptr);
        runFrames(1);
    }
    void startLayout(int l) { startLevel(kLayoutSeed[static_cast<std::size_t>(l - 1)]); }

    // --- places ----------------------------------------------------------------
    static eng::Vec2 dp(eng::Vec2 d) { return test::dp(d.x, d.y); }
    static eng::Vec2 dp(float x, float y) { return test::dp(x, y); }
    // Where a finger touches design point `d` of the level layer.
    static eng::Vec2 touchOf(eng::Vec2 d) { return dp(d) + eng::Vec2{0, kLift}; }
    eng::Sprite* bin(int b) const {
        const std::array<eng::Sprite*, 3> bins{level->state().dustBin1, level->state().dustBin2,
                                               level->state().dustBin3};
        return bins[static_cast<std::size_t>(b)];
    }
    eng::Sprite* zone(int b) const {
        const std::array<eng::Sprite*, 3> zones{level->state().dropZone1, level->state().dropZone2,
                                                level->state().dropZone3};
        return zones[static_cast<std::size_t>(b)];
    }
    std::string face(int b) const { return bin(b)->imageName(); }
    // Item n's picture centre, in the world.
    eng::Vec2 itemAt(int n) const { return centre(level->item(n)); }

    // --- moves -------------------------------------------------------------------------
    // Carries item n to world point `to` and lets go there; returns the frame
    // the finger lifted in.
    std::uint64_t dropItem(int n, eng::Vec2 to, int steps = 4) {
        const eng::Vec2 from = itemAt(n);
        return drag(from.x, from.y, to.x, to.y, steps);
    }
    std::uint64_t dropInBin(int n, int b) { return dropItem(n, centre(zone(b))); }

    static const char* const kFaces[3][3];
    static constexpr Art kRecycleArt[] = {
        {"Icon.png", 57, 57},
        {"First_DustBin_1.png", 340, 500},
        {"First_DustBin_2.png", 340, 500},
        {"First_DustBin_3.png", 340, 500},
        {"Second_DustBin_1.png", 340, 500},
        {"Second_DustBin_2.png", 340, 500},
        {"Second_DustBin_3.png", 340, 500},
        {"Third_DustBin_1.png", 340, 500},
        {"Third_DustBin_2.png", 340, 500},
        {"Third_DustBin_3.png", 340, 500},
        {"Bottle_1.png", 40, 70},
        {"Bottle_2.png", 40, 70},
        {"Bottle_3.png", 40, 70},
        {"fruits_1.png", 64, 60},
        {"fruits_2.png", 64, 60},
        {"fruits_3.png", 64, 60},
        {"Paper_1.png", 64, 56},
        {"Paper_2.png", 64, 56},
        {"Paper_3.png", 64, 56},
    };

    RecycleArea* level = nullptr;
    std::vector<std::string> logLines;
};

// Each bin's resting, open-mouth and eyes-shut images.
inline const char* const RecycleHarness::kFaces[3][3] = {
    {"First_DustBin_1.png", "First_DustBin_2.png", "First_DustBin_3.png"},
    {"Second_DustBin_1.png", "Second_DustBin_2.png", "Second_DustBin_3.png"},
    {"Third_DustBin_1.png", "Third_DustBin_2.png", "Third_DustBin_3.png"},
};

} // namespace chores::test

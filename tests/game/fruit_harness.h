#pragma once
// The fruit-cutting level under test: built by its scene factory in a
// 2048 x 1152 frame (horizontal scale 2, vertical 1.5, uniform 1.75, so a
// position or height that takes the wrong scale shows), with art of the
// pack's sizes, and the engine's draws predicted from the same seed.
//
// Frames: the level is built before frame 1, so a throw due every second
// fires in frames 60, 120, ...; the bomb in 300, 600, ...; a move sent
// after frame f is seen in frame f + 1 before that frame's actions, where
// every flight still stands as frame f left it.
#include "engine/core/Random.h"
#include "engine/nodes/MotionStreak.h"
#include "game/app/DesignFrame.h"
#include "game/levels/fruit/FruitCutting.h"
#include "tests/game/chrome_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chores::test {

class FruitHarness : public ChromeHarness {
  protected:
    static constexpr std::uint64_t kSecond = 60;    // frames
    static constexpr unsigned kClockSeconds = 1000; // the harness's fixed clock

    void SetUp() override {
        ChromeHarness::SetUp();
        for (const Art& a : kFruitArt) art(a.name, a.width, a.height);
        for (int k = 1; k <= 14; ++k) art("bomb_anim_" + std::to_string(k) + ".png", 220, 220);
        // Each juice names its own file as its image, so a test can tell them apart.
        for (const char* juice : {"orange_partical", "yellow_partical", "red_partical", "green_partical"})
            assets.write(std::string(juice) + ".plist", juiceFile(std::string(juice) + ".png"));
        level = start<FruitCutting>();
        ASSERT_NE(level, nullptr);
    }

    // The image the harness's juice file `plist` names.
    static std::string juiceImage(const std::string& plist) {
        return plist.substr(0, plist.rfind('.')) + ".png";
    }
    static std::string juiceFile(const std::string& image) {
        return "<plist><dict><key>maxParticles</key><integer>20</integer>"
               "<key>particleLifespan</key><real>0.5</real><key>duration</key><real>0.15</real>"
               "<key>textureFileName</key><string>" +
               image + "</string></dict></plist>";
    }

    // throwX of throws 1..n, drawn as the level draws them from a fresh engine.
    std::vector<int> throwXs(int n) const {
        eng::Random r(seed);
        std::vector<int> xs;
        for (int i = 0; i < n; ++i) xs.push_back(static_cast<int>(r.next() % 768u) + 200);
        return xs;
    }
    // The trail colours the level will pick, in order, from its clock seed.
    static std::vector<eng::Color3B> trailColours(int n) {
        eng::PlatformRandom r;
        r.seed(kClockSeconds);
        std::vector<eng::Color3B> out;
        for (int i = 0; i < n; ++i) {
            const auto red = static_cast<std::uint8_t>(r.next() % 256);
            const auto green = static_cast<std::uint8_t>(r.next() % 256);
            const auto blue = static_cast<std::uint8_t>(r.next() % 256);
            out.push_back({red, green, blue});
        }
        return out;
    }

    eng::MotionStreak* trail() const { return dynamic_cast<eng::MotionStreak*>(level->getChildByTag(1)); }
    std::size_t trailCount() const {
        std::size_t n = 0;
        for (eng::Node* c : level->children()) n += c->tag() == 1 ? 1 : 0;
        return n;
    }

    // Finger steps through world points, one frame each: down on the first,
    // a move to each of the rest. The finger stays down.
    void swipeThrough(const std::vector<eng::Vec2>& points, int id = 0) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                down(points[i].x, points[i].y, id);
            else
                move(points[i].x, points[i].y, id);
            runFrames(1);
        }
    }
    // Down and up with finger `id` while other fingers may be down.
    void tapWith(eng::Vec2 at, int id) {
        down(at.x, at.y, id);
        runFrames(1);
        up(at.x, at.y, id);
        runFrames(1);
    }
    void lift(eng::Vec2 at, int id = 0) {
        up(at.x, at.y, id);
        runFrames(1);
    }
    // A move onto where `n` stands now, seen in the next frame before it
    // moves on: that frame and the point.
    struct Hit {
        std::uint64_t frame;
        eng::Vec2 at;
    };
    Hit moveOnto(const eng::Node* n, int id = 0) {
        const eng::Vec2 at = n->position();
        move(at.x, at.y, id);
        runFrames(1);
        return {frameCount(), at};
    }
    // A finger down where nothing flies, then onto `n`. The finger stays down.
    Hit swipeOnto(const eng::Node* n, int id = 0) {
        const eng::Vec2 from = clear(0);
        down(from.x, from.y, id);
        runFrames(1);
        return moveOnto(n, id);
    }

    // World points of the left edge that no throw reaches (throws rise at
    // x >= 200 and a fruit is at most 85 design units wide either side when
    // turned): i = 0..99 runs up from the bottom.
    static eng::Vec2 clear(int i) {
        return designPoint(40.f + static_cast<float>(i % 2) * 20.f, 60.f + 6.f * static_cast<float>(i));
    }

    std::vector<std::string> playsOf(const std::string& file) const {
        std::vector<std::string> out;
        for (const std::string& f : effects())
            if (f == file) out.push_back(f);
        return out;
    }
    std::vector<std::uint64_t> playFrames(const std::string& file) const {
        return framesOf(eng::AudioEvent::Kind::EffectPlay, file);
    }
    std::size_t spritesShowing(const std::string& image) const {
        std::size_t n = 0;
        for (eng::Sprite* s : all<eng::Sprite>()) n += s->imageName() == image ? 1 : 0;
        return n;
    }

    static constexpr Art kFruitArt[] = {
        {"Orance_Full.png", 120, 120},  {"painepal_Full.png", 120, 120},
        {"orange3_Full.png", 120, 120}, {"orange4_Full.png", 120, 120},
        {"orange5_Full.png", 120, 120}, {"orange6_Full.png", 120, 120},
        {"Orance_Cut.png", 130, 120},   {"painepal_Cut.png", 130, 120},
        {"orange3_Cut.png", 130, 120},  {"orange4_Cut.png", 130, 120},
        {"orange5_Cut.png", 130, 120},  {"Bomb.png", 100, 110},
        {"Orange_Flits.png", 160, 160}, {"Yellow_Flits.png", 160, 160},
        {"red_Flits.png", 160, 160},    {"green_Flits.png", 160, 160},
        {"line.png", 32, 32},
    };

    FruitCutting* level = nullptr;
};

} // namespace chores::test

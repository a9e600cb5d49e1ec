// A seeded storm of touches on the recycling level, through the game's real
// entry: up to four fingers at once grabbing litter, carrying it to bins or
// anywhere, lifting or being cancelled, a finger pressed again without
// lifting, the pause panel, the back key and trips to the background. The
// level is started again whenever the storm has left it. After every frame
// the level's state must still make sense; the sanitizer build runs the same
// storm for memory and undefined behaviour.
#include "game/app/GameEntry.h"
#include "game/kit/VekButtonImage.h"
#include "game/levels/recycle/RecycleArea.h"
#include "tests/game/recycle_harness.h"

#include <array>
#include <random>

namespace chores::test {
namespace {

constexpr int kFingers = 4;
constexpr int kFrames = 4000;

// Where each bin stands, design points (the game's own 1024 x 768 frame).
const eng::Vec2 kBinAt[3] = {{200, 355}, {558, 355}, {890, 368}};

class RecycleStormTest : public RecycleHarness, public ::testing::WithParamInterface<std::uint32_t> {
  protected:
    struct Finger {
        bool down = false;
        eng::Vec2 at, to;
        int framesLeft = 0;
    };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A gesture mostly carries a piece of litter, often to its own bin, so
    // storms reach the level-complete panel too; otherwise it goes from
    // anywhere to anywhere.
    void startGesture(Finger& f, RecycleArea* level) {
        f.down = true;
        f.framesLeft = 1 + pick(40);
        f.at = {uniform(0, 1024), uniform(0, 768)};
        f.to = {uniform(-20, 1044), uniform(-20, 788)};
        if (!level || !chance(0.7)) return;
        const int n = pick(9) + 1;
        f.at = centre(level->item(n));
        const std::array<eng::Sprite*, 3> zones{level->state().dropZone1, level->state().dropZone2,
                                                level->state().dropZone3};
        const int right = n <= 3 ? 0 : n <= 6 ? 2 : 1;
        const eng::Vec2 c = centre(zones[static_cast<std::size_t>(chance(0.6) ? right : pick(3))]);
        f.to = {c.x + uniform(-60, 60), c.y + uniform(-40, 40)};
    }

    void stepFinger(int id, Finger& f, RecycleArea* level) {
        if (!f.down) {
            if (!chance(0.08)) return;
            startGesture(f, level);
            down(f.at.x, f.at.y, id);
            return;
        }
        if (--f.framesLeft > 0) {
            f.at = f.at + (f.to - f.at) * (1.f / static_cast<float>(f.framesLeft));
            if (chance(0.02)) { // pressed again without lifting: the engine cancels the old touch
                down(f.at.x, f.at.y, id);
                return;
            }
            move(f.at.x, f.at.y, id);
            return;
        }
        f.down = false;
        if (chance(0.15))
            cancel(f.at.x, f.at.y, id);
        else
            up(f.at.x, f.at.y, id);
    }

    void expectSane(RecycleArea* level) {
        ASSERT_GE(level->fetchItemMove(), 0);
        ASSERT_LE(level->fetchItemMove(), 9);
        ASSERT_TRUE(level->fetchTouchActive() == 0 || level->fetchTouchActive() == 1);
        // At most one drop a frame, so the rule always sees the ninth.
        ASSERT_TRUE(level->chromeState().tasksDone <= 9 || level->chromeState().tasksDone >= 1000)
            << level->chromeState().tasksDone;
        for (int n = 1; n <= 9; ++n) {
            eng::Sprite* s = level->item(n);
            ASSERT_EQ(s->parent(), level);
            ASSERT_TRUE(s->zOrder() == 0 || s->zOrder() == 50);
            ASSERT_GE(s->scaleX(), 0.f);
            ASSERT_LE(s->scaleX(), 1.f + 1e-5f); // the uniform design scale here
        }
        const std::array<eng::Sprite*, 3> bins{level->state().dustBin1, level->state().dustBin2,
                                               level->state().dustBin3};
        for (int b = 0; b < 3; ++b) {
            const std::string face = bins[b]->imageName();
            ASSERT_TRUE(face == kFaces[b][0] || face == kFaces[b][1] || face == kFaces[b][2]) << face;
            if (bins[b]->numberOfRunningActions() == 0) {
                ASSERT_EQ(bins[b]->position(), kBinAt[b]);
            }
        }
    }

    std::mt19937 rng;
};

TEST_P(RecycleStormTest, LeavesTheLevelInOneSensibleState) {
    seed = GetParam();
    makeEngine();
    rng.seed(GetParam());
    std::unique_ptr<GameEntry> entry = makeGameEntry({"RecycleArea", 0}, host);
    entry->nativeStart(2048, 1152);
    std::array<Finger, kFingers> fingers{};
    int away = 0;       // frames since the storm left the level
    int background = 0; // frames left in the background
    int levels = 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        RecycleArea* level = screen<RecycleArea>();
        if (background > 0) {
            if (--background == 0) entry->enterForeground();
        } else if (chance(0.002)) {
            entry->enterBackground();
            background = 1 + pick(30);
        }
        if (chance(0.0005)) backKey();
        if (level && chance(level->isTouchEnabled() ? 0.0007 : 0.05)) { // open the panel; close it soon
            const eng::Vec2 p = centre(level->isTouchEnabled() ? level->chromeState().pauseItem
                                                               : level->chromeState().panelCloseItem);
            down(p.x, p.y, kFingers);
            up(p.x, p.y, kFingers);
        }
        if (level && level->chromeState().completeBackground && chance(0.02)) {
            const std::array<VekButtonImage*, 4> buttons{
                level->chromeState().homeItem, level->chromeState().levelSelectItem,
                level->chromeState().nextItem, level->chromeState().restartItem};
            const eng::Vec2 p = centre(buttons[static_cast<std::size_t>(pick(4))]);
            down(p.x, p.y, kFingers);
            up(p.x, p.y, kFingers);
        }
        for (int id = 0; id < kFingers; ++id) stepFinger(id, fingers[static_cast<std::size_t>(id)], level);
        engine->frame();

        level = screen<RecycleArea>();
        if (!level) {
            if (++away > 10 && background == 0) {
                engine->replaceScene(RecycleArea::scene());
                away = 0;
                ++levels;
            }
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(expectSane(level)) << "frame " << frame;
    }
    for (int id = 0; id < kFingers; ++id)
        if (fingers[static_cast<std::size_t>(id)].down) up(0, 0, id);
    if (background > 0) entry->enterForeground();
    runFrames(120);
    if (RecycleArea* level = screen<RecycleArea>()) {
        EXPECT_EQ(level->fetchTouchActive(), 0);
        EXPECT_EQ(level->fetchItemMove(), 0);
    }
    // The storm did reach the play: pieces were swallowed and spat back, and
    // the level was left and started again.
    EXPECT_GT(effectCount("Dustbin 2.m4a"), 0u);
    EXPECT_GT(effectCount("Spit.m4a"), 0u);
    EXPECT_GT(levels, 1);
    entry.reset();
}

INSTANTIATE_TEST_SUITE_P(Seed, RecycleStormTest, ::testing::Values(1u, 2u, 11u, 2024u, 77u, 4096u));

} // namespace
} // namespace chores::test

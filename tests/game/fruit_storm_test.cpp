// A seeded storm of random touches on the fruit-cutting level for its whole
// 100 s and on to the level-complete panel: up to four fingers going down,
// moving, lifting and being cancelled anywhere on the screen and beyond its
// edges, now and then on the pause and close buttons. Run in the sanitizer
// build this is where a dangling trail, a double blast or a stuck flag
// shows. After every frame the level's state must still make sense.
#include "engine/nodes/Label.h"
#include "tests/game/fruit_harness.h"

#include <array>
#include <ostream>

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

struct StormRow {
    std::uint64_t seed;
    bool missesTheBomb; // touches that would land on the bomb land beside it: the full 100 s
};
void PrintTo(const StormRow& r, std::ostream* os) {
    *os << "seed " << r.seed << (r.missesTheBomb ? ", missing the bomb" : "");
}

class FruitStormTest : public FruitHarness, public ::testing::WithParamInterface<StormRow> {
  protected:
    // One random event, or none, for the frame to come.
    void storm(eng::Random& r, std::array<bool, 4>& down_, bool missBomb) {
        const auto coin = [&r](unsigned in) { return r.next() % in == 0; };
        // Design points from 100 beyond each edge.
        const auto anywhere = [&r] {
            const float x = static_cast<float>(r.next() % 1224) - 100.f;
            const float y = static_cast<float>(r.next() % 968) - 100.f;
            return designPoint(x, y);
        };
        const int id = static_cast<int>(r.next() % 4);
        eng::Vec2 at = anywhere();
        if (coin(400)) at = centre(level->chromeState().pauseItem);
        // The panel's home, next and level select buttons would end the
        // storm: while it is open, what would land on them closes it. A menu
        // fires the item under the lift, so a point moved off the bomb is
        // checked again.
        const bool locked = level->chromeState().touchLocked != 0;
        const bool toClose = locked && coin(20);
        if (!toClose && missBomb && onBomb(at)) at.x += level->state().bomb->boundingBox().size.width * 2.f;
        if (toClose || (locked && leavesLevel(at))) at = centre(level->chromeState().panelCloseItem);
        const unsigned what = r.next() % 10;
        if (!down_[static_cast<std::size_t>(id)]) {
            if (what < 6) {
                down(at.x, at.y, id);
                down_[static_cast<std::size_t>(id)] = true;
            }
            return;
        }
        if (what < 7) {
            move(at.x, at.y, id);
        } else {
            if (what < 9)
                up(at.x, at.y, id);
            else
                cancel(at.x, at.y, id);
            down_[static_cast<std::size_t>(id)] = false;
        }
    }

    bool leavesLevel(eng::Vec2 at) const {
        for (const eng::Node* item : {static_cast<eng::Node*>(level->chromeState().panelHomeItem),
                                      static_cast<eng::Node*>(level->chromeState().panelNextItem),
                                      static_cast<eng::Node*>(level->chromeState().panelLevelSelectItem)})
            if (item->worldBoundingBox().containsPoint(at)) return true;
        return false;
    }

    // On the bomb's box, grown by a frame of its flight either way.
    bool onBomb(eng::Vec2 at) const {
        eng::Rect box = level->state().bomb->boundingBox();
        const float slack = 60.f;
        box.origin = box.origin - eng::Vec2{slack, slack};
        box.size = {box.size.width + 2 * slack, box.size.height + 2 * slack};
        return box.containsPoint(at);
    }

    // What must hold after every frame.
    void expectSane(int cutBefore) const {
        ASSERT_GE(level->state().fruitsCut, cutBefore);
        ASSERT_TRUE(level->state().swooshPlaying == 0 || level->state().swooshPlaying == 1);
        ASSERT_TRUE(level->state().bombLive == 0 || level->state().bombLive == 1);
        for (int k = 1; k <= 6; ++k) ASSERT_TRUE(level->state().cuttable[static_cast<std::size_t>(k)] <= 1);
        ASSERT_LE(trailCount(), 1u);
        ASSERT_GE(level->state().streakPoints, 0);
        ASSERT_LE(level->state().streakPoints, 100);
        ASSERT_GE(level->state().timeLeft, 0);
        ASSERT_LE(spritesShowing("labelcomp_bg.png"), 1u);
    }
};

TEST_P(FruitStormTest, RandomTouchesForTheWholeLevel) {
    const StormRow& row = GetParam();
    eng::Random r(row.seed);
    std::array<bool, 4> fingers{};
    int lowestTime = level->state().timeLeft;
    int cut = 0;
    // 100 s of play, the time the panel held it, and the level-complete panel.
    for (int frame = 0; frame < 9000; ++frame) {
        cut = level->state().fruitsCut;
        storm(r, fingers, row.missesTheBomb);
        runFrames(1);
        // A press on home, next, level select or restart leaves the level:
        // the storm has done its work.
        if (screen<FruitCutting>() != level) break;
        expectSane(cut);
        if (HasFatalFailure()) return;
        lowestTime = level->state().timeLeft;
        cut = level->state().fruitsCut;
    }
    std::size_t swooshPlays = 0, stops = 0;
    for (const SoundEvent& e : sounds) {
        if (e.event.kind == Kind::EffectPlay && e.event.file == "Swoosh.m4a") ++swooshPlays;
        if (e.event.kind == Kind::EffectStop) ++stops;
    }
    // The swipe sound starts only when it is not playing, and stops with a
    // lift, a cancel or the panel.
    EXPECT_LE(swooshPlays, stops + 1);
    EXPECT_GT(swooshPlays, 10u);
    EXPECT_GT(cut, 0); // the storm did cut fruit
    if (row.missesTheBomb) {
        EXPECT_EQ(lowestTime, 0); // it outlasted the countdown
        EXPECT_EQ(playFrames("Bomb Blast.m4a").size(), 0u);
    }
}

const StormRow kStorms[] = {
    {1, false}, {7, false}, {42, false}, {2024, true}, {31337, true}, {5, true},
};
INSTANTIATE_TEST_SUITE_P(Seed, FruitStormTest, ::testing::ValuesIn(kStorms),
                         [](const ::testing::TestParamInfo<StormRow>& i) {
                             return "Seed" + std::to_string(i.param.seed) +
                                    (i.param.missesTheBomb ? "MissingTheBomb" : "");
                         });

} // namespace
} // namespace chores::test

// The recycling level's stage: the bins and their drop zones, the nine
// items in their tag order, the three layouts of the deal, and the bins'
// blinking in turn.
#include "tests/game/recycle_harness.h"

namespace chores::test {
namespace {

class RecycleSetupTest : public RecycleHarness {};

TEST_F(RecycleSetupTest, BinsStandOnTheirPlacesWithTheirDropZones) {
    startLevel(1);
    struct Row {
        const char* image;
        eng::Vec2 at, zoneAt, zoneScale;
    };
    const Row rows[] = {
        {"First_DustBin_1.png", {200, 355}, {255, 450}, {3 * kSx, 2 * kSy}},
        {"Second_DustBin_1.png", {558, 355}, {488, 450}, {2 * kSx, 2 * kSy}},
        {"Third_DustBin_1.png", {890, 368}, {860, 407}, {3 * kSx, 2 * kSy}},
    };
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b + 1);
        const Row& r = rows[b];
        EXPECT_EQ(face(b), r.image);
        EXPECT_EQ(bin(b)->parent(), level);
        EXPECT_EQ(bin(b)->zOrder(), 0);
        EXPECT_EQ(bin(b)->position(), dp(r.at));
        EXPECT_FLOAT_EQ(bin(b)->scaleX(), kU);
        EXPECT_FLOAT_EQ(bin(b)->scaleY(), kU);
        EXPECT_EQ(zone(b)->imageName(), "Icon.png");
        EXPECT_EQ(zone(b)->parent(), level);
        EXPECT_FALSE(zone(b)->isVisible());
        EXPECT_EQ(zone(b)->position(), dp(r.zoneAt));
        EXPECT_FLOAT_EQ(zone(b)->scaleX(), r.zoneScale.x);
        EXPECT_FLOAT_EQ(zone(b)->scaleY(), r.zoneScale.y);
    }
    ASSERT_NE(level->state().backGround, nullptr);
    EXPECT_EQ(level->state().backGround->imageName(), "BackGround.png");
    EXPECT_EQ(level->state().backGround->position(), dp(512, 384));
    // The pause button hangs on the settings layer, over all of this.
    ASSERT_NE(level->chromeState().pauseMenu, nullptr);
    EXPECT_EQ(level->chromeState().pauseMenu->parent(), level->chromeState().settingsLayer);
}

// The spots of the three layouts, in item order bottles, fruits, papers.
const eng::Vec2 kSpots[3][9] = {
    {{64, 112}, {558, 103}, {817, 117}, {351, 116}, {700, 51}, {959, 133}, {211, 44}, {486, 51}, {945, 45}},
    {{351, 112}, {700, 103}, {959, 117}, {64, 116}, {558, 51}, {817, 133}, {817, 44}, {958, 51}, {64, 45}},
    {{817, 112}, {558, 103}, {64, 117}, {211, 116}, {486, 51}, {945, 133}, {211, 44}, {486, 51}, {945, 45}},
};

class RecycleLayoutTest : public RecycleHarness, public ::testing::WithParamInterface<int> {};

// Items are made bottles, fruits, papers, tagged 1000 to 1008, at U, and
// lie on the layout's spots, which are their home points; nothing else
// depends on the layout.
TEST_P(RecycleLayoutTest, DealsTheLayoutOfTheSeed) {
    const int l = GetParam();
    startLayout(l);
    const char* images[9] = {"Bottle_1.png", "Bottle_2.png", "Bottle_3.png", "fruits_1.png", "fruits_2.png",
                             "fruits_3.png", "Paper_1.png",  "Paper_2.png",  "Paper_3.png"};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        eng::Sprite* s = level->item(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->imageName(), images[n - 1]);
        EXPECT_EQ(s->tag(), 999 + n);
        EXPECT_EQ(tagged(999 + n), s);
        EXPECT_EQ(s->parent(), level);
        EXPECT_EQ(s->zOrder(), 0);
        EXPECT_FLOAT_EQ(s->scaleX(), kU);
        EXPECT_FLOAT_EQ(s->scaleY(), kU);
        EXPECT_EQ(s->position(), dp(kSpots[l - 1][n - 1]));
        EXPECT_EQ(level->fetchHomePoint(n), s->position());
    }
    EXPECT_EQ(level->chromeState().tasksDone, 0);
    EXPECT_EQ(level->fetchItemMove(), 0);
    EXPECT_EQ(level->fetchItemId(), 0);
    EXPECT_EQ(level->fetchTouchActive(), 0);
    EXPECT_FLOAT_EQ(level->y(), kLift);
    EXPECT_FLOAT_EQ(level->chromeState().settingsLayer->y(), -25.f);
}

INSTANTIATE_TEST_SUITE_P(Layout, RecycleLayoutTest, ::testing::Values(1, 2, 3));

// In layout 3 the second fruit and the second paper share a spot; the
// paper, made later, is drawn over the fruit.
TEST_F(RecycleSetupTest, LayoutThreeDrawsThePaperOverTheFruitOnTheSharedSpot) {
    startLayout(3);
    eng::Sprite* fruit2 = level->item(5);
    eng::Sprite* paper2 = level->item(8);
    ASSERT_EQ(fruit2->position(), paper2->position());
    const std::vector<eng::Node*>& drawn = level->children();
    const auto where = [&](eng::Node* n) { return std::find(drawn.begin(), drawn.end(), n) - drawn.begin(); };
    EXPECT_LT(where(fruit2), where(paper2));
}

// One bin every 3 s, in turn first, second, third, first; each blink is
// four frames of 0.2 s (eyes shut, open, shut, open) and ends resting.
TEST_F(RecycleSetupTest, BinsBlinkInTurnEveryThreeSeconds) {
    startLevel(1);
    const std::uint64_t start = frameCount(); // the scene's first frame
    struct Blink {
        int bin;
        int turnAfter;
    };
    const Blink blinks[] = {{0, 1}, {1, 2}, {2, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const Blink& b = blinks[k];
        const std::uint64_t at = start + 180u * static_cast<std::uint64_t>(k + 1) - 1;
        runTo(at - 1);
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(face(other), kFaces[other][0]);
        }
        runTo(at);
        EXPECT_EQ(level->fetchBlinkTurn(), b.turnAfter);
        // The animation steps from the next frame on; picture f shows from
        // 0.2 f s to 0.2 (f + 1) s: shut, open, shut, then open for good.
        // Only this bin blinks.
        const int frameImage[] = {2, 0, 2, 0};
        for (std::uint64_t f = 0; f < 4; ++f) {
            for (const std::uint64_t tick : {at + std::max<std::uint64_t>(1, 12 * f), at + 12 * f + 11}) {
                runTo(tick);
                EXPECT_EQ(face(b.bin), kFaces[b.bin][frameImage[f]])
                    << "picture " << f << " at " << tick - at;
                for (int other = 0; other < 3; ++other) {
                    if (other != b.bin) {
                        EXPECT_EQ(face(other), kFaces[other][0]);
                    }
                }
            }
        }
        runTo(at + 60);
        EXPECT_EQ(face(b.bin), kFaces[b.bin][0]);
        EXPECT_EQ(bin(b.bin)->numberOfRunningActions(), 0u);
    }
}

} // namespace
} // namespace chores::test

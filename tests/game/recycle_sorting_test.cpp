// Sorting litter by drag and drop, frame by frame: every item against every
// bin, the order the drop zones are tried in, the bins' mouths, the slide
// home, the shared spot of layout 3, a cancelled drag, where a touch lands,
// and nine right drops to the level-complete panel.
#include "game/levels/fruit/FruitCutting.h"
#include "tests/game/recycle_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

// A spot on the grass below the bins, in no drop zone and on no item.
const eng::Vec2 kGrass{620, 250};
// Where a dropped item flies, by bin.
const eng::Vec2 kMouth[3] = {{260, 436}, {466, 417}, {861, 392}};
// The bin each item belongs in: bottles the first, fruits the third,
// papers the second.
constexpr int kRightBin[10] = {-1, 0, 0, 0, 2, 2, 2, 1, 1, 1};

class RecycleSorting : public RecycleHarness {
  protected:
    std::vector<std::uint64_t> framesOf(const std::string& file) const {
        std::vector<std::uint64_t> out;
        for (const SoundEvent& e : soundsOf(Kind::EffectPlay))
            if (e.event.file == file) out.push_back(e.frame);
        return out;
    }
    std::size_t playedAt(const std::string& file, std::uint64_t frame) const {
        std::size_t k = 0;
        for (const std::uint64_t f : framesOf(file)) k += f == frame ? 1 : 0;
        return k;
    }
    // Finger `id` down on `p` in one frame and up in the next.
    void tapWith(int id, eng::Vec2 p) {
        down(p.x, p.y, id);
        runFrames(1);
        up(p.x, p.y, id);
        runFrames(1);
    }
    static bool near(eng::Vec2 a, eng::Vec2 b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
};

// --- every item against every bin -------------------------------------------------------

struct DropRow {
    int item;
    int bin;
};
void PrintTo(const DropRow& r, std::ostream* os) {
    *os << "item " << r.item << " into bin " << r.bin + 1;
}
std::vector<DropRow> allDrops() {
    std::vector<DropRow> rows;
    for (int n = 1; n <= 9; ++n)
        for (int b = 0; b < 3; ++b) rows.push_back({n, b});
    return rows;
}

class RecycleDropTest : public RecycleSorting, public ::testing::WithParamInterface<DropRow> {};

// Picking opens the item's own bin; the drop swallows it into the target's
// mouth in 0.3 s, the bin hops and gapes, and closes 1 s later. A right bin
// burps and counts; a wrong one spits the item back 0.4 s later, full size
// at once and home 0.4 s after that (the third paper with a burp).
TEST_P(RecycleDropTest, SwallowsAndBurpsOrSpitsBack) {
    const DropRow& r = GetParam();
    const bool right = kRightBin[r.item] == r.bin;
    startLayout(2);
    eng::Sprite* s = level->item(r.item);
    const eng::Vec2 home = s->position();
    const eng::Vec2 from = itemAt(r.item);
    const eng::Vec2 to = centre(zone(r.bin));

    down(from.x, from.y);
    runFrames(1);
    const std::uint64_t picked = frameCount();
    EXPECT_EQ(face(kRightBin[r.item]), kFaces[kRightBin[r.item]][1]);
    EXPECT_EQ(s->zOrder(), 50);
    EXPECT_EQ(level->fetchItemMove(), r.item);
    EXPECT_EQ(level->fetchTouchActive(), 1);
    EXPECT_EQ(playedAt("button.m4a", picked), 1u);
    move(to.x, to.y);
    runFrames(1);
    EXPECT_TRUE(near(s->position(), to - eng::Vec2{0, kLift}));
    up(to.x, to.y);
    runFrames(1);
    const std::uint64_t f = frameCount();

    EXPECT_EQ(level->fetchTouchActive(), 0);
    EXPECT_EQ(level->fetchItemMove(), 0);
    EXPECT_EQ(level->fetchItemId(), r.item);
    EXPECT_EQ(s->zOrder(), 0);
    EXPECT_EQ(playedAt("Dustbin 2.m4a", f), 1u);
    EXPECT_EQ(playedAt("Burp.m4a", f), right ? 1u : 0u);
    EXPECT_EQ(level->chromeState().tasksDone, right ? 1 : 0);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(face(b), kFaces[b][b == r.bin ? 1 : 0]) << "bin " << b + 1;
    const std::vector<std::string> logTail(logLines.end() - 3, logLines.end());
    EXPECT_EQ(logTail,
              (std::vector<std::string>{"MOVE_TAG=0", "ITEM_MOVE=0", "ITEM_ID=" + std::to_string(r.item)}));

    // The hop: 0.2 s on the spot, 20 points high.
    const eng::Vec2 binAt = bin(r.bin)->position();
    runTo(f + 6);
    EXPECT_GT(bin(r.bin)->y(), binAt.y + 15.f);
    runTo(f + 12);
    EXPECT_EQ(bin(r.bin)->position(), binAt);

    // The swallow.
    runTo(f + 17);
    EXPECT_GT(s->scaleX(), 0.f);
    runTo(f + 18);
    EXPECT_TRUE(near(s->position(), dp(kMouth[r.bin])));
    EXPECT_EQ(s->scaleX(), 0.f);
    EXPECT_EQ(s->scaleY(), 0.f);

    // The spit back, or nothing.
    const std::string spit = r.item == 9 ? "Burp.m4a" : "Spit.m4a";
    runTo(f + 25);
    if (right) {
        EXPECT_TRUE(framesOf("Spit.m4a").empty());
        EXPECT_EQ(s->scaleX(), 0.f);
    } else {
        EXPECT_EQ(playedAt(spit, f + 24), 1u);
        EXPECT_FLOAT_EQ(s->scaleX(), kU);
        EXPECT_FLOAT_EQ(s->scaleY(), kU);
        // Half way, one hop of 300 points over the line from mouth to home.
        runTo(f + 36);
        const eng::Vec2 mouth = dp(kMouth[r.bin]);
        EXPECT_TRUE(near(s->position(), {(mouth.x + home.x) / 2, (mouth.y + home.y) / 2 + 300.f}));
        runTo(f + 48);
        EXPECT_EQ(s->position(), home);
    }

    // The mouth closes 1 s after the drop.
    runTo(f + 59);
    EXPECT_EQ(face(r.bin), kFaces[r.bin][1]);
    runTo(f + 60);
    EXPECT_EQ(face(r.bin), kFaces[r.bin][0]);
    runFrames(60);
    EXPECT_EQ(level->chromeState().tasksDone, right ? 1 : 0);
    EXPECT_EQ(s->position(), right ? dp(kMouth[r.bin]) : home);
}

INSTANTIATE_TEST_SUITE_P(Item, RecycleDropTest, ::testing::ValuesIn(allDrops()),
                         [](const ::testing::TestParamInfo<DropRow>& i) {
                             return "Item" + std::to_string(i.param.item) + "Bin" +
                                    std::to_string(i.param.bin + 1);
                         });

// --- the order of the drop zones -------------------------------------------------------------

struct ZoneRow {
    const char* where;
    eng::Vec2 at; // layer point (world, 2048 x 1152 frame)
    int bin;      // the one that swallows
};
void PrintTo(const ZoneRow& r, std::ostream* os) {
    *os << r.where;
}
// With a 200 x 200 "Icon.png" the zones overlap (layer space):
//   first  x -90..1110, second x 576..1376, third x 1120..2320; y about 375..910.
const ZoneRow kZoneRows[] = {
    {"first only", {300, 700}, 0},        {"second only", {1115, 700}, 1},
    {"third only", {1500, 700}, 2},       {"first and second", {1000, 700}, 0},
    {"second and third", {1300, 700}, 2},
};

class RecycleZoneOrderTest : public RecycleSorting, public ::testing::WithParamInterface<ZoneRow> {};

TEST_P(RecycleZoneOrderTest, APointInTwoZonesGoesToTheFirstOfFirstThirdSecond) {
    const ZoneRow& r = GetParam();
    art("Icon.png", 200, 200);
    startLayout(2);
    const std::uint64_t f = dropItem(1, r.at + eng::Vec2{0, kLift});
    EXPECT_EQ(playedAt("Dustbin 2.m4a", f), 1u);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(face(b), kFaces[b][b == r.bin ? 1 : 0]) << "bin " << b + 1;
    runTo(f + 18);
    EXPECT_TRUE(near(level->item(1)->position(), dp(kMouth[r.bin])));
    EXPECT_EQ(level->chromeState().tasksDone, r.bin == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Point, RecycleZoneOrderTest, ::testing::ValuesIn(kZoneRows));

// --- the mouths ---------------------------------------------------------------------------------

// A second drop while the close-mouth call waits does not move it: the mouth
// closes 1 s after the first.
TEST_F(RecycleSorting, ASecondDropDoesNotPostponeTheMouthClosing) {
    startLayout(2);
    const std::uint64_t first = dropInBin(1, 0);
    runFrames(20);
    const std::uint64_t second = dropInBin(2, 0);
    ASSERT_LT(second, first + 59);
    EXPECT_EQ(level->chromeState().tasksDone, 2);
    runTo(first + 59);
    EXPECT_EQ(face(0), kFaces[0][1]);
    runTo(first + 60);
    EXPECT_EQ(face(0), kFaces[0][0]);
    runTo(second + 61);
    EXPECT_EQ(face(0), kFaces[0][0]);
}

// While a finger is down the close-mouth call leaves the mouth open, and a
// blink on an open mouth ends on the resting face.
TEST_F(RecycleSorting, AFingerDownKeepsTheMouthOpenUntilABlinkEnds) {
    startLayout(2);
    const std::uint64_t f = dropInBin(1, 0);
    const eng::Vec2 grass = touchOf(kGrass);
    down(grass.x, grass.y);
    runTo(f + 61);
    EXPECT_EQ(level->fetchTouchActive(), 1);
    EXPECT_EQ(face(0), kFaces[0][1]);
    // The first bin's blink comes at 3 s, four pictures of 0.2 s.
    runTo(180 + 49);
    EXPECT_EQ(face(0), kFaces[0][0]);
    up(grass.x, grass.y);
    runFrames(1);
    EXPECT_EQ(level->chromeState().tasksDone, 1);
}

// --- the slide home ---------------------------------------------------------------------------------

// Let go away from every zone, an item slides home in 1 s; grabbed on the
// way it stops where it is, and slides home from there when let go again.
TEST_F(RecycleSorting, AMissSlidesHomeAndAGrabStopsTheSlide) {
    startLayout(2);
    eng::Sprite* s = level->item(4);
    const eng::Vec2 home = s->position();
    const std::uint64_t f = dropItem(4, touchOf(kGrass));
    EXPECT_TRUE(framesOf("Dustbin 2.m4a").empty());
    EXPECT_EQ(s->zOrder(), 0);
    EXPECT_EQ(face(2), kFaces[2][0]);
    runTo(f + 59);
    EXPECT_NE(s->position(), home);
    runTo(f + 60);
    EXPECT_EQ(s->position(), home);

    const std::uint64_t again = dropItem(4, touchOf(kGrass));
    runTo(again + 30);
    const eng::Vec2 caught = s->position();
    ASSERT_FALSE(near(caught, home));
    ASSERT_FALSE(near(caught, dp(kGrass)));
    const eng::Vec2 finger = centre(s);
    down(finger.x, finger.y);
    runFrames(1);
    EXPECT_EQ(s->position(), caught);
    EXPECT_EQ(level->fetchItemMove(), 4);
    runFrames(20);
    EXPECT_EQ(s->position(), caught);
    up(finger.x, finger.y);
    runFrames(1);
    const std::uint64_t lifted = frameCount();
    runTo(lifted + 59);
    EXPECT_NE(s->position(), home);
    runTo(lifted + 60);
    EXPECT_EQ(s->position(), home);
    EXPECT_EQ(level->chromeState().tasksDone, 0);
}

// --- the shared spot of layout 3 -----------------------------------------------------------------

// The finger lifts both the second fruit and the second paper and opens both
// their bins; the fruit, tested after the paper, is the one carried, and the
// paper stays lifted.
TEST_F(RecycleSorting, OnTheSharedSpotBothAreLiftedAndTheFruitIsCarried) {
    startLayout(3);
    eng::Sprite* fruit2 = level->item(5);
    eng::Sprite* paper2 = level->item(8);
    const eng::Vec2 spot = touchOf({486, 51});
    down(spot.x, spot.y);
    runFrames(1);
    EXPECT_EQ(fruit2->zOrder(), 50);
    EXPECT_EQ(paper2->zOrder(), 50);
    EXPECT_EQ(face(1), kFaces[1][1]);
    EXPECT_EQ(face(2), kFaces[2][1]);
    EXPECT_EQ(face(0), kFaces[0][0]);
    EXPECT_EQ(level->fetchItemMove(), 5);
    EXPECT_EQ(level->fetchItemId(), 5);
    EXPECT_EQ(playedAt("button.m4a", frameCount()), 2u);

    const eng::Vec2 bin3 = centre(zone(2));
    move(bin3.x, bin3.y);
    runFrames(1);
    EXPECT_EQ(paper2->position(), dp(486, 51));
    up(bin3.x, bin3.y);
    runFrames(1);
    EXPECT_EQ(level->chromeState().tasksDone, 1);
    EXPECT_EQ(fruit2->zOrder(), 0);
    EXPECT_EQ(paper2->zOrder(), 50);
}

// --- a drag that never lifts --------------------------------------------------------------

enum class Loss { Cancel, PanelOpens };
struct LossRow {
    const char* what;
    Loss loss;
};
void PrintTo(const LossRow& r, std::ostream* os) {
    *os << r.what;
}
const LossRow kLossRows[] = {{"Cancelled", Loss::Cancel}, {"PanelOpened", Loss::PanelOpens}};

class RecycleLostDragTest : public RecycleSorting, public ::testing::WithParamInterface<LossRow> {};

// A cancel over a bin, or a second finger opening the pause panel (the level
// then takes no touches, so the lift never comes), drops nothing into the
// bin: the item slides home, its bin closes its mouth, no finger counts as
// down, and a later touch elsewhere leaves the item alone.
TEST_P(RecycleLostDragTest, SendsTheItemHome) {
    const LossRow& r = GetParam();
    startLayout(2);
    eng::Sprite* s = level->item(7);
    const eng::Vec2 home = s->position();
    const eng::Vec2 from = itemAt(7);
    const eng::Vec2 over = centre(zone(1));
    down(from.x, from.y);
    runFrames(1);
    move(over.x, over.y);
    runFrames(1);
    const std::size_t logged = logLines.size();
    if (r.loss == Loss::Cancel) {
        cancel(over.x, over.y);
        runFrames(1);
    } else {
        tapWith(1, centre(level->chromeState().pauseItem));
        ASSERT_FALSE(level->isTouchEnabled());
    }
    const std::uint64_t lost = frameCount();
    EXPECT_EQ(level->fetchTouchActive(), 0);
    EXPECT_EQ(level->fetchItemMove(), 0);
    EXPECT_EQ(s->zOrder(), 0);
    EXPECT_EQ(face(1), kFaces[1][0]);
    EXPECT_EQ(logLines.size(), logged + 3);
    if (r.loss == Loss::PanelOpens) {
        up(over.x, over.y);
        runFrames(40);
        tap(centre(level->chromeState().panelCloseItem));
        runFrames(30);
        ASSERT_TRUE(level->isTouchEnabled());
    }
    runTo(lost + 60);
    EXPECT_EQ(s->position(), home);

    const eng::Vec2 grass = touchOf(kGrass);
    drag(grass.x, grass.y, over.x, over.y);
    runFrames(30);
    EXPECT_EQ(s->position(), home);
    EXPECT_EQ(level->chromeState().tasksDone, 0);
    EXPECT_TRUE(framesOf("Dustbin 2.m4a").empty());
}

INSTANTIATE_TEST_SUITE_P(Way, RecycleLostDragTest, ::testing::ValuesIn(kLossRows),
                         [](const ::testing::TestParamInfo<LossRow>& i) {
                             return std::string(i.param.what);
                         });

// --- where a touch lands --------------------------------------------------------------------------------

struct LandingRow {
    const char* where;
    bool top; // from the drawn picture's top edge, else its bottom edge
    float dy; // world points up from that edge
    bool hits;
};
void PrintTo(const LandingRow& r, std::ostream* os) {
    *os << r.where;
}
const LandingRow kLandingRows[] = {
    {"just inside the top", true, -1, true},
    {"just above the top", true, 1, false},
    {"just inside the bottom", false, 1, true},
    {"just below the bottom", false, -1, false},
};

class RecycleLandingTest : public RecycleSorting, public ::testing::WithParamInterface<LandingRow> {};

// The level stands 24 points up and lowers each touch by as much, so a
// touch hits an item exactly where the item is drawn.
TEST_P(RecycleLandingTest, ATouchHitsAnItemWhereItIsDrawn) {
    const LandingRow& r = GetParam();
    startLayout(2);
    eng::Sprite* s = level->item(2);
    const eng::Rect drawn = s->worldBoundingBox();
    const float y = (r.top ? drawn.maxY() : drawn.minY()) + r.dy;
    down(drawn.minX() + drawn.size.width / 2, y);
    runFrames(1);
    EXPECT_EQ(level->fetchItemMove(), r.hits ? 2 : 0);
    EXPECT_EQ(face(0), kFaces[0][r.hits ? 1 : 0]);
}

INSTANTIATE_TEST_SUITE_P(Edge, RecycleLandingTest, ::testing::ValuesIn(kLandingRows));

// --- to the end ------------------------------------------------------------------------------------------

// Shrunk to nothing in its bin, an item cannot be picked up, not even on
// the very point it vanished at.
TEST_F(RecycleSorting, ASwallowedItemCannotBeHit) {
    startLayout(2);
    const std::uint64_t f = dropInBin(3, 0);
    runTo(f + 18);
    const eng::Vec2 mouth = touchOf(kMouth[0]);
    down(mouth.x, mouth.y);
    runFrames(1);
    EXPECT_EQ(level->fetchItemMove(), 0);
    EXPECT_EQ(level->item(3)->zOrder(), 0);
    EXPECT_EQ(framesOf("button.m4a").size(), 1u); // the first pick only
}

// An item caught while it shrinks into its bin is carried at its size then,
// and dropped into the bin again it counts again. The bin, caught mid-hop by
// the second drop, still lands on its place.
TEST_F(RecycleSorting, AnItemCaughtWhileShrinkingCountsAgain) {
    startLayout(2);
    eng::Sprite* s = level->item(1);
    const std::uint64_t f = dropInBin(1, 0);
    runTo(f + 9);
    const float size = s->scaleX();
    ASSERT_GT(size, 0.f);
    ASSERT_LT(size, kU);
    const std::uint64_t again = tap(centre(s));
    EXPECT_FLOAT_EQ(s->scaleX(), size);
    EXPECT_EQ(level->chromeState().tasksDone, 2);
    EXPECT_EQ(playedAt("Burp.m4a", again), 1u);
    runTo(again + 6);
    EXPECT_GT(bin(0)->y(), dp(200, 355).y);
    runTo(again + 12);
    EXPECT_EQ(bin(0)->position(), dp(200, 355));
}

// Nine right drops: the rule sees 9 in the frame of the last drop (input
// comes before the per-frame update) and sets the sentinel, the
// level-complete panel follows 1 s later with three stars, and next leads to
// fruit cutting 1 s after the press.
TEST_F(RecycleSorting, NineRightDropsCompleteTheLevel) {
    startLayout(2);
    std::uint64_t last = 0;
    for (int n = 1; n <= 9; ++n) {
        last = dropInBin(n, kRightBin[n]);
        runFrames(2);
    }
    EXPECT_EQ(framesOf("Burp.m4a").size(), 9u);
    EXPECT_TRUE(framesOf("Spit.m4a").empty());
    EXPECT_EQ(level->chromeState().tasksDone, 1000);
    runTo(last + 59);
    EXPECT_EQ(level->chromeState().completeBackground, nullptr);
    runTo(last + 60);
    ASSERT_NE(level->chromeState().completeBackground, nullptr);
    EXPECT_EQ(framesOf("firecraker.mp3"), std::vector<std::uint64_t>{last + 60});
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_FALSE(level->chromeState().pauseMenu->isVisible());
    runTo(last + 60 + 181);
    for (eng::Sprite* star :
         {level->chromeState().star1, level->chromeState().star2, level->chromeState().star3})
        EXPECT_TRUE(star->isVisible());

    const std::uint64_t pressed = tap(centre(level->chromeState().nextItem));
    runTo(pressed + 60);
    EXPECT_EQ(runningScreen(), "RecycleArea");
    runTo(pressed + 61);
    EXPECT_EQ(runningScreen(), "FruitCutting");
}

} // namespace
} // namespace chores::test

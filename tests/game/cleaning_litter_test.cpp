// The bin task: picking a piece (the lower number wins an overlap), letting
// it go over the drop zone or beside it, the fifth piece counting once, a
// binned piece out of play, a second finger, a cancelled touch; and the
// five tasks completing the level.
#include "tests/game/cleaning_harness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

class CleaningLitterTest : public CleaningHarness {
  protected:
    eng::Sprite* piece(int k) const { return room->state().litter[static_cast<std::size_t>(k)]; }
    eng::Vec2 home(int k) const { return room->state().homePoint[static_cast<std::size_t>(k)]; }
    void grab(int k, int finger = 0) {
        const eng::Vec2 p = piece(k)->position();
        down(p.x, p.y, finger);
        runFrames(1);
    }
};

TEST_F(CleaningLitterTest, PickingLiftsThePieceAndPointsTheHandAtTheBin) {
    startRoom();
    grab(2);
    EXPECT_EQ(room->state().pickedLitter, 2);
    EXPECT_EQ(room->state().activeTool, 0); // no tool, no button
    EXPECT_EQ(effects().back(), "button.m4a");
    EXPECT_EQ(piece(2)->zOrder(), 50);
    expectAt(room->state().litterHint, {room->state().dustBin->x() - 10 * kSx, room->state().dustBin->y()});
    EXPECT_TRUE(room->state().litterHint->isVisible());
    moveTo({900, 700});
    expectAt(piece(2), {900, 700});
}

TEST_F(CleaningLitterTest, ATouchOnTheFloorPicksNothing) {
    startRoom();
    down(1800, 300);
    runFrames(1);
    EXPECT_EQ(room->state().pickedLitter, 0);
    EXPECT_TRUE(effects().empty());
    moveTo({1700, 300});
    for (int k = 1; k <= 5; ++k) expectAt(piece(k), home(k));
}

// One piece's picture blown up to cover the whole room: where it overlaps
// another, the lower number is picked, even when it is drawn underneath.
struct OverlapRow {
    int big;     // the piece drawn huge
    int touched; // the piece whose middle is touched
    int picked;
};
class CleaningOverlapTest : public CleaningLitterTest, public ::testing::WithParamInterface<OverlapRow> {};

TEST_P(CleaningOverlapTest, TheLowerNumberWins) {
    const OverlapRow& r = GetParam();
    const char* images[] = {
        "", "Flor_watermalen.png", "Flor_paper.png", "Flor_Leav.png", "flor_Banana.png", "Flor_Apple.png"};
    art(images[r.big], 2000, 2000);
    startRoom();
    grab(r.touched);
    EXPECT_EQ(room->state().pickedLitter, r.picked);
    EXPECT_EQ(piece(r.picked)->zOrder(), 50);
}
const OverlapRow kOverlaps[] = {
    {5, 2, 2},            // the apple drawn over the paper: the paper
    {5, 4, 4}, {1, 3, 1}, // the watermelon drawn under the leaf: still the watermelon
    {1, 5, 1}, {3, 4, 3}, {3, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(Pieces, CleaningOverlapTest, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<OverlapRow>& i) {
                             return "Big" + std::to_string(i.param.big) + "Touch" +
                                    std::to_string(i.param.touched);
                         });

// Let go on the drop zone's edge the piece goes in; one point outside it
// slides home and is drawn at z-order 10 again.
struct DropRow {
    const char* name;
    float outside; // points left of the zone's left edge
    bool intoBin;
};
class CleaningDropTest : public CleaningLitterTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(CleaningDropTest, GoesInOnTheZoneAndHomeBesideIt) {
    const DropRow& r = GetParam();
    startRoom();
    const eng::Rect zone = room->state().dropZone->boundingBox();
    const eng::Vec2 at{zone.minX() - r.outside, (zone.minY() + zone.maxY()) / 2};
    grab(4);
    moveTo(at);
    lift(at);
    const std::uint64_t let = frameCount();
    EXPECT_EQ(room->state().pickedLitter, 0);
    if (r.intoBin) {
        EXPECT_EQ(room->state().litterInBin, 1);
        EXPECT_EQ(effects().back(), "Dustbin 2.m4a");
        EXPECT_FALSE(room->state().litterHint->isVisible());
        runTo(let + 18);
        expectAt(piece(4), room->state().dropZone->position());
        expectScale(piece(4), kU);
        runTo(let + 48);
        expectScale(piece(4), 0.f);
        EXPECT_EQ(piece(4)->zOrder(), 50);
    } else {
        EXPECT_EQ(room->state().litterInBin, 0);
        EXPECT_EQ(effectCount("Dustbin 2.m4a"), 0u);
        EXPECT_EQ(piece(4)->zOrder(), 10);
        runTo(let + 29);
        EXPECT_NE(piece(4)->position(), home(4));
        runTo(let + 30);
        expectAt(piece(4), home(4));
        expectScale(piece(4), kU);
    }
    EXPECT_EQ(room->chromeState().tasksDone, 0);
}
const DropRow kDrops[] = {{"OnTheEdge", 0.f, true}, {"OnePointOutside", 1.f, false}};
INSTANTIATE_TEST_SUITE_P(Edge, CleaningDropTest, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropRow>& i) {
                             return std::string(i.param.name);
                         });

// The bin task counts at the end of the touch that puts the fifth piece in,
// once, with stars in the middle of the screen.
TEST_F(CleaningLitterTest, TheFifthPieceCountsTheTaskOnce) {
    startRoom();
    for (int k = 1; k <= 4; ++k) carry(k, dropPoint());
    EXPECT_EQ(room->state().litterInBin, 4);
    EXPECT_EQ(room->chromeState().tasksDone, 0);
    EXPECT_EQ(starBursts(), 0u);
    carry(5, dropPoint());
    EXPECT_EQ(room->state().litterInBin, 10000);
    EXPECT_EQ(room->chromeState().tasksDone, 1);
    ASSERT_EQ(starBursts(), 1u);
    expectAt(room->state().starBurst, dp(512, 384));
    EXPECT_EQ(effectCount("Dustbin 2.m4a"), 5u);
    for (int i = 0; i < 3; ++i) tap(dropPoint());
    EXPECT_EQ(room->state().litterInBin, 10000);
    EXPECT_EQ(room->chromeState().tasksDone, 1);
    EXPECT_EQ(starBursts(), 1u);
}

// Shrunk into the bin, a piece's box is an empty one at the zone's middle;
// on its way in it is still full size. Neither may be picked and counted
// again while another piece still lies on the floor.
TEST_F(CleaningLitterTest, APieceInTheBinIsOutOfPlay) {
    startRoom();
    carry(1, dropPoint());
    runFrames(5);
    grab(1); // on its way in
    EXPECT_EQ(room->state().pickedLitter, 0);
    lift(dropPoint());
    runSeconds(1);
    tap(dropPoint()); // on the shrunk piece
    EXPECT_EQ(room->state().pickedLitter, 0);
    EXPECT_EQ(room->state().litterInBin, 1);
    for (int k = 2; k <= 4; ++k) carry(k, dropPoint());
    EXPECT_EQ(room->state().litterInBin, 4);
    EXPECT_EQ(room->chromeState().tasksDone, 0);
}

// A second finger picking another piece sends the one held home, rather
// than leaving it hanging over everything.
TEST_F(CleaningLitterTest, ASecondFingerSendsTheHeldPieceHome) {
    startRoom();
    grab(1, 0);
    move(1200, 800, 0);
    runFrames(1);
    grab(3, 1);
    EXPECT_EQ(room->state().pickedLitter, 3);
    EXPECT_EQ(piece(1)->zOrder(), 10);
    runFrames(30);
    expectAt(piece(1), home(1));
}

// A piece caught again while it slides home stays with the finger.
TEST_F(CleaningLitterTest, APieceCaughtOnItsWayHomeFollowsTheFinger) {
    startRoom();
    carry(2, {1500, 900});
    runFrames(10);
    grab(2);
    ASSERT_EQ(room->state().pickedLitter, 2);
    moveTo({1400, 700});
    runFrames(30);
    expectAt(piece(2), {1400, 700});
}

// A cancelled touch lets nothing go, even over the zone: the piece slides
// home and nothing counts.
TEST_F(CleaningLitterTest, ACancelledTouchSendsThePieceHome) {
    startRoom();
    grab(5);
    moveTo(dropPoint());
    cancel(dropPoint().x, dropPoint().y);
    runFrames(1);
    EXPECT_EQ(room->state().pickedLitter, 0);
    EXPECT_EQ(room->state().litterInBin, 0);
    EXPECT_EQ(effectCount("Dustbin 2.m4a"), 0u);
    EXPECT_EQ(piece(5)->zOrder(), 10);
    runFrames(30);
    expectAt(piece(5), home(5));
    expectScale(piece(5), kU);
}

// The pause panel opening under a carried piece sends it home as a cancel.
TEST_F(CleaningLitterTest, OpeningThePanelSendsTheCarriedPieceHome) {
    startRoom();
    grab(5);
    moveTo(dropPoint());
    room->menu_setting(nullptr);
    EXPECT_EQ(room->state().pickedLitter, 0);
    runFrames(31);
    EXPECT_EQ(room->state().litterInBin, 0);
    EXPECT_EQ(piece(5)->zOrder(), 10);
    expectAt(piece(5), home(5));
}

// The four tools and the bin: five tasks, and the level completes 1 s after
// the frame that sees the fifth, with the advertisement and the firecracker.
TEST_F(CleaningLitterTest, TheFiveTasksCompleteTheLevel) {
    startRoom();
    for (const ToolCase& t : kToolCases) finishTool(t);
    EXPECT_EQ(room->chromeState().tasksDone, 4);
    for (int k = 1; k <= 4; ++k) carry(k, dropPoint());
    EXPECT_EQ(room->chromeState().tasksDone, 4);
    // The touch that puts the fifth piece in comes before the frame's
    // update, which sees the fifth task in the same frame.
    carry(5, dropPoint());
    const std::uint64_t fifth = frameCount();
    EXPECT_EQ(room->chromeState().tasksDone, 1000);
    EXPECT_EQ(starBursts(), 5u);
    runTo(fifth + 59);
    EXPECT_EQ(effectCount("firecraker.mp3"), 0u);
    runTo(fifth + 60);
    EXPECT_EQ(effectCount("firecraker.mp3"), 1u);
    EXPECT_EQ(hostCalls("displayInterstitial"), 1u);
    EXPECT_FALSE(room->isTouchEnabled());
    for (VekBeganMenu* m : {room->state().vacuumButton, room->state().rollerButton,
                            room->state().spongeButton, room->state().waterButton})
        EXPECT_FALSE(m->isTouchEnabled());
}

} // namespace
} // namespace chores::test

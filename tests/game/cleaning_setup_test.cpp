// The cleaning level as it opens: every node in its place, what a child
// sees, the litter's unscaled lift on two screen sizes, drawing order at
// equal z-order, the tool buttons and the pulsing hands.
#include "engine/nodes/Layer.h"
#include "tests/game/cleaning_harness.h"

#include <algorithm>
#include <set>

namespace chores::test {
namespace {

class CleaningSetupTest : public CleaningHarness {
  protected:
    // What lies on screen, drawn at a size above 0, through visible parents.
    std::multiset<std::string> seenImages() const {
        const eng::Rect screen{0, 0, 2048, 1152};
        std::multiset<std::string> out;
        for (eng::Sprite* s : all<eng::Sprite>()) {
            if (!s->isVisibleInTree() || s->displayedOpacity() == 0) continue;
            bool shrunk = false;
            for (const eng::Node* n = s; n && n != root(); n = n->parent())
                shrunk = shrunk || n->scaleX() == 0 || n->scaleY() == 0;
            if (shrunk || !s->worldBoundingBox().intersectsRect(screen)) continue;
            out.insert(s->imageName());
        }
        return out;
    }
};

// A node of the room: where it is, how big, which way it hangs.
struct NodeRow {
    const char* what;
    eng::Sprite* CleaningState::*field; // null: litter k or a button's image
    int litter;                         // 1..5 for a piece of litter
    const char* image;
    eng::Vec2 at; // world points
    float scale;  // both axes
    eng::Vec2 anchor;
    int z;
    float rotation;
};

const eng::Vec2 kMid{0.5f, 0.5f};
const NodeRow kNodes[] = {
    {"vacuum", &CleaningState::vacuumCleaner, 0, "vacuum-cleaner.png", dp(128, 712), 0, {1, 1}, 35, 0},
    {"roller", &CleaningState::paintRoller, 0, "color-brush-roller.png", dp(107, 407), 0, {0.5f, 0}, 35, 0},
    {"sponge", &CleaningState::sponge, 0, "spanch_To_Wall.png", dp(100, 332), 0, kMid, 35, 0},
    {"roller hint", &CleaningState::rollerHint, 0, "HAND.png", dp(5000, 5000), 0, kMid, 35, 180},
    {"sponge hint", &CleaningState::spongeHint, 0, "HAND.png", dp(5000, 5000), 0, kMid, 35, 180},
    {"water hint", &CleaningState::waterHint, 0, "HAND.png", dp(5000, 5000), 0, kMid, 35, 180},
    {"vacuum hint", &CleaningState::vacuumHint, 0, "HAND.png", dp(5000, 5000), kU, kMid, 35, 180},
    {"water cleaner",
     &CleaningState::waterCleaner,
     0,
     "water_Cleaner.png",
     dp(100, 263),
     0,
     {0.5f, 1},
     35,
     0},
    {"dust", &CleaningState::floorDust, 0, "Flor_Dust_2.png", dp(503, 195), kU, kMid, 0, 0},
    {"crack", &CleaningState::wallCrack, 0, "Wall_Creck.png", dp(631, 532), kU, kMid, 0, 0},
    {"stain", &CleaningState::wallStain, 0, "Wall_Color.png", dp(383, 593), kU, kMid, 10, 0},
    {"puddle", &CleaningState::floorWater, 0, "Flor_water.png", dp(614, 204), kU, kMid, 10, 0},
    {"watermelon", nullptr, 1, "Flor_watermalen.png", dp(394, 204), kU, kMid, 10, 0},
    {"paper", nullptr, 2, "Flor_paper.png", dp(481, 358), kU, kMid, 10, 0},
    {"leaf", nullptr, 3, "Flor_Leav.png", dp(688, 321) + eng::Vec2{0, 30}, kU, kMid, 10, 0},
    {"banana", nullptr, 4, "flor_Banana.png", dp(313, 360) + eng::Vec2{0, 30}, kU, kMid, 10, 0},
    {"apple", nullptr, 5, "Flor_Apple.png", dp(180, 109) + eng::Vec2{0, 30}, kU, kMid, 10, 0},
    {"litter hint", &CleaningState::litterHint, 0, "HAND.png", dp(180, 109 - 75) + eng::Vec2{0, 30}, kU, kMid,
     35, 180},
    {"bin", &CleaningState::dustBin, 0, "DustBin.png", dp(302, 557), kU, kMid, 10, 0},
    {"drop zone", &CleaningState::dropZone, 0, "Icon.png", dp(281, 584), kU, kMid, 10, 0},
};

eng::Sprite* nodeOf(CleanningView* room, const NodeRow& r) {
    return r.field ? room->state().*r.field : room->state().litter[static_cast<std::size_t>(r.litter)];
}

// Read before the first frame: the pulses and the tools' actions have not
// moved anything yet.
TEST_F(CleaningSetupTest, BuildsEveryNodeInItsPlaceAndOrder) {
    room = start<CleanningView>();
    ASSERT_NE(room, nullptr);
    std::vector<eng::Node*> made;
    for (const NodeRow& r : kNodes) {
        SCOPED_TRACE(r.what);
        eng::Sprite* s = nodeOf(room, r);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->parent(), room);
        EXPECT_EQ(s->imageName(), r.image);
        expectAt(s, r.at);
        expectScale(s, r.scale);
        EXPECT_EQ(s->anchorPoint().x, r.anchor.x);
        EXPECT_EQ(s->anchorPoint().y, r.anchor.y);
        EXPECT_EQ(s->zOrder(), r.z);
        EXPECT_FLOAT_EQ(s->rotation(), r.rotation);
        if (!made.empty()) {
            EXPECT_GT(s->arrivalOrder(), made.back()->arrivalOrder());
        }
        made.push_back(s);
    }
    // The background first, under everything; the dust cloud parked off
    // screen; the pieces' home points are where they lie.
    expectAt(room->state().backGround, dp(512, 384));
    EXPECT_FLOAT_EQ(room->state().backGround->scaleX(), kSx);
    EXPECT_FLOAT_EQ(room->state().backGround->scaleY(), kSy);
    EXPECT_LT(room->state().backGround->arrivalOrder(), made.front()->arrivalOrder());
    ASSERT_NE(room->state().dustParticle, nullptr);
    expectAt(room->state().dustParticle, dp(3000, 3000));
    expectScale(room->state().dustParticle, kU);
    EXPECT_EQ(room->state().dustParticle->zOrder(), 5);
    for (std::size_t k = 1; k <= 5; ++k) {
        expectAt(room->state().litter[k], room->state().homePoint[k]);
    }
    EXPECT_EQ(room->chromeState().tasksDone, 0);
    EXPECT_EQ(room->state().activeTool, 0);
    EXPECT_EQ(room->state().pickedLitter, 0);
    EXPECT_EQ(room->state().litterInBin, 0);
    EXPECT_TRUE(room->isTouchEnabled());
}

TEST_F(CleaningSetupTest, OnlyTheRoomTheButtonsAndTheHandUnderTheAppleAreSeen) {
    startRoom();
    runFrames(30); // the hands are pulsing
    const std::multiset<std::string> expected = {"cleanning_BackGround.png",
                                                 "Flor_Dust_2.png",
                                                 "Wall_Creck.png",
                                                 "Wall_Color.png",
                                                 "Flor_water.png",
                                                 "Flor_watermalen.png",
                                                 "Flor_paper.png",
                                                 "Flor_Leav.png",
                                                 "flor_Banana.png",
                                                 "Flor_Apple.png",
                                                 "DustBin.png",
                                                 "Icon.png",
                                                 "Botton_Vacuum-Cleaner.png",
                                                 "Button_Roller.png",
                                                 "Button_Spanch.png",
                                                 "Button_Water_Cleaner.png",
                                                 "setting.png",
                                                 "HAND.png"};
    EXPECT_EQ(seenImages(), expected);
    // The one hand is the litter hint, under the apple.
    EXPECT_TRUE(room->state().litterHint->isVisible());
}

// The leaf, the banana and the apple sit 30 points above their design
// points whatever the screen: the lift is not scaled. The hand under the
// apple keeps its 75 design units below it.
struct ScreenRow {
    const char* name;
    float width, height; // world points of the frame
};
class CleaningLiftTest : public CleaningHarness, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(CleaningLiftTest, LiftsThreePiecesBy30Points) {
    const ScreenRow& s = GetParam();
    engine->setDesignResolution(s.width, s.height, eng::ResolutionPolicy::ExactFit);
    const float w = s.width / 1024.f, h = s.height / 768.f;
    startRoom();
    struct Piece {
        int k;
        float x, y;
        float lift;
    };
    const Piece pieces[] = {
        {1, 394, 204, 0}, {2, 481, 358, 0}, {3, 688, 321, 30}, {4, 313, 360, 30}, {5, 180, 109, 30},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.k);
        const auto k = static_cast<std::size_t>(p.k);
        EXPECT_FLOAT_EQ(room->state().litter[k]->x(), p.x * w);
        EXPECT_FLOAT_EQ(room->state().litter[k]->y(), p.y * h + p.lift);
        EXPECT_FLOAT_EQ(room->state().homePoint[k].y, p.y * h + p.lift);
    }
    EXPECT_FLOAT_EQ(room->state().litterHint->y(), 109 * h + 30 - 75 * h);
}
const ScreenRow kScreens[] = {{"Design1024x768", 1024, 768}, {"Wide2048x1152", 2048, 1152}};
INSTANTIATE_TEST_SUITE_P(Screen, CleaningLiftTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow>& i) {
                             return std::string(i.param.name);
                         });

// Siblings of equal z-order draw in the order they were made.
TEST_F(CleaningSetupTest, DrawsEqualZOrderInOrderOfCreation) {
    startRoom();
    const std::vector<eng::Node*>& drawn = room->children();
    auto rank = [&](const eng::Node* n) { return std::find(drawn.begin(), drawn.end(), n) - drawn.begin(); };
    const std::vector<eng::Node*> z10 = {
        room->state().wallStain, room->state().floorWater, room->state().litter[1],
        room->state().litter[2], room->state().litter[3],  room->state().litter[4],
        room->state().litter[5], room->state().dustBin,    room->state().dropZone};
    for (std::size_t i = 1; i < z10.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(rank(z10[i - 1]), rank(z10[i]));
    }
    // The dust and the crack are drawn with the background (z-order 0),
    // under everything of z-order 10.
    EXPECT_LT(rank(room->state().floorDust), rank(room->state().wallStain));
    EXPECT_LT(rank(room->state().backGround), rank(room->state().floorDust));
}

struct ButtonRow {
    VekBeganMenu* CleaningState::*menu;
    const char* image;
    eng::Vec2 at; // design
    int tool;
};
const ButtonRow kButtons[] = {
    {&CleaningState::vacuumButton, "Botton_Vacuum-Cleaner.png", {100, 575}, 1},
    {&CleaningState::rollerButton, "Button_Roller.png", {100, 436}, 2},
    {&CleaningState::spongeButton, "Button_Spanch.png", {100, 290}, 3},
    {&CleaningState::waterButton, "Button_Water_Cleaner.png", {100, 150}, 4},
};

// Each button is a touch-began menu at z-order 30 holding its picture at U;
// a touch chooses its tool the moment it lands, before the finger lifts.
TEST_F(CleaningSetupTest, ToolButtonsChooseTheirToolAtTouchBegan) {
    startRoom();
    for (const ButtonRow& b : kButtons) {
        SCOPED_TRACE(b.image);
        VekBeganMenu* menu = room->state().*b.menu;
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), room);
        EXPECT_EQ(menu->zOrder(), 30);
        expectAt(menu, dp(b.at.x, b.at.y));
        ASSERT_EQ(menu->childCount(), 1u);
        auto* item = dynamic_cast<VekButtonImage*>(menu->children().front());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(item->normalImage())->imageName(), b.image);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(item->selectedImage())->imageName(), b.image);
        expectScale(item, kU);

        const eng::Vec2 p = dp(b.at.x, b.at.y);
        down(p.x, p.y);
        runFrames(1);
        EXPECT_EQ(room->state().activeTool, b.tool);
        up(p.x, p.y);
        runFrames(1);
        EXPECT_EQ(room->state().activeTool, 0);
    }
}

// The pulse: 1.4 U in 0.2 s (12 frames), back to U in the next 0.2 s.
TEST_F(CleaningSetupTest, HandsPulseFromTheStart) {
    room = start<CleanningView>();
    runFrames(12);
    for (eng::Sprite* hand : {room->state().litterHint, room->state().rollerHint, room->state().spongeHint,
                              room->state().waterHint})
        EXPECT_NEAR(hand->scaleX(), 1.4f * kU, 1e-4f);
    runFrames(12);
    for (eng::Sprite* hand : {room->state().litterHint, room->state().rollerHint, room->state().spongeHint,
                              room->state().waterHint})
        EXPECT_NEAR(hand->scaleX(), kU, 1e-4f);
    // The vacuum's hint does not pulse: it keeps U until it demonstrates.
    expectScale(room->state().vacuumHint, kU);
}

} // namespace
} // namespace chores::test

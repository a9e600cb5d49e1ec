#pragma once
// The supermarket's positions, images and timings. Design points (1024 x 768
// frame) unless marked raw; world-layer nodes in the world layer's space.
#include "engine/core/Geometry.h"
#include "game/levels/market/MarketScene.h"

#include <array>

namespace chores::market {

// Category codes, as the picking and the list speak of them.
inline constexpr int kVegetable = 1;
inline constexpr int kFruit = 2;
inline constexpr int kToy = 3;
inline constexpr int kDrink = 4;
inline constexpr int kDress = 5;

inline constexpr float kOpeningShift = 500.f; // design units the trolley glides in from
inline constexpr double kOpeningTime = 5.0;   // seconds of the glide and the cart sound
inline constexpr double kGameStartDelay = 6.0;
inline constexpr float kTouchLowering = 24.f; // raw points the joystick and board tests lower a touch

// --- the trolley -----------------------------------------------------------
// x < 0 stands for the win's raw middle (W / 2). The end columns are where
// the drive puts each part back at the left and right end of the floor.
struct TrolleyPart {
    eng::Sprite* MarketScene::*field;
    const char* image;
    float x, y;
    int z;
    float leftEndX, rightEndX;
    bool wheel; // turns during the glide-in and while driving
};
inline constexpr float kMiddle = -1.f;
inline constexpr std::array<TrolleyPart, 7> kTrolleyParts{{
    {&MarketScene::trolleyShadow, "trolly_shadow.png", 560, 34, 10, 565, 4556, false},
    {&MarketScene::trolleyBack, "trolly_1.png", kMiddle, 183, 10, 517, 4507, false},
    {&MarketScene::trolleyFront, "trolly_2.png", kMiddle, 183, 15, 517, 4507, false},
    {&MarketScene::wheelLeft, "trolly_tyre.png", 487, 39, 15, 492, 4483, true},
    {&MarketScene::wheelRight, "trolly_tyre.png", 641, 39, 15, 646, 4637, true},
    {&MarketScene::smallWheelLeft, "trolly_tyresmall.png", 515, 54, 15, 520, 4511, true},
    {&MarketScene::smallWheelRight, "trolly_tyresmall.png", 616, 54, 15, 621, 4612, true},
}};
inline constexpr eng::Vec2 kBasketMarker{551, 200}; // "Icon.png", scale 4 x 1.5 design scales
inline constexpr float kLeftEnd = 512.f;            // trolley x at or past which the drive stops
inline constexpr float kRightEnd = 4512.f;

// Basket slots around the marker's x, in horizontal design units for both
// coordinates (y too: the slots were placed on a 4:3 screen).
inline constexpr std::array<eng::Vec2, 10> kBasketSlots{{
    {0, 167},
    {45, 167},
    {-45, 167},
    {0, 177},
    {55, 177},
    {-55, 177},
    {0, 187},
    {45, 187},
    {-45, 187},
    {0, 197},
}};

// --- shelves, left to right: vegetables, fruit, drinks, toys, dresses -------
struct Shelf {
    int category;
    const char* imagePrefix; // + article number + ".png"
    std::size_t count;
    const eng::Vec2* positions; // article 1 first
};
inline constexpr eng::Vec2 kVegetablePositions[] = {{297, 528}, {482, 530}, {672, 523}, {851, 526},
                                                    {297, 383}, {488, 384}, {671, 385}, {854, 399}};
inline constexpr eng::Vec2 kFruitPositions[] = {{1141, 465}, {1292, 465}, {1434, 466},
                                                {1600, 467}, {1774, 465}, {1937, 492}};
inline constexpr eng::Vec2 kDrinkPositions[] = {{2171, 580}, {2239, 580}, {2297, 580},
                                                {2183, 509}, {2243, 509}, {2294, 509},
                                                {2189, 423}, {2272, 423}, {2231, 359}};
inline constexpr eng::Vec2 kToyPositions[] = {{2464, 537}, {2574, 537}, {2674, 537}, {2774, 537},
                                              {2884, 537}, {2463, 420}, {2573, 420}, {2683, 420},
                                              {2783, 420}, {2919, 430}};
inline constexpr eng::Vec2 kDressPositions[] = {
    {3174, 454}, {3340, 454}, {3509, 474}, {3678, 474}, {3846, 464}};
// In the order they are built; the dresses come after the clothes rail.
inline constexpr std::array<Shelf, 5> kShelves{{
    {kVegetable, "vegetable_btn_", 8, kVegetablePositions},
    {kFruit, "fruit_btn_", 6, kFruitPositions},
    {kDrink, "colddrink_btn_", 9, kDrinkPositions},
    {kToy, "btn_toy_", 10, kToyPositions},
    {kDress, "btn_boy_dress_", 5, kDressPositions},
}};
inline constexpr eng::Vec2 kClip{3509, 563};
inline constexpr std::array<float, 5> kCurtX{3174, 3340, 3509, 3678, 3846};
inline constexpr float kCurtY = 546;
inline constexpr eng::Vec2 kCounter{4668, 136}; // z 1000

// --- checkout props --------------------------------------------------------
inline constexpr eng::Vec2 kCoinStart{822, 280};
inline constexpr eng::Vec2 kBillBook{512, 250};
inline constexpr eng::Vec2 kPaid{536, 185};
inline constexpr eng::Vec2 kStampStart{2000, 250};
inline constexpr std::array<eng::Vec2, 5> kOkMarks{
    {{625, 590}, {625, 480}, {625, 380}, {625, 280}, {625, 180}}};
inline constexpr eng::Vec2 kBigStampStart{825, 2500};

// --- the list: book and note rows ---------------------------------------------
struct ListRow {
    int category;
    const char* picturePrefix; // + listed article number + ".png"
    eng::Vec2 bookPicture;
    double growTime; // seconds the book picture takes to grow
    eng::Vec2 bookLabel;
    eng::Vec2 notePicture;
    float noteScale; // of U
    eng::Vec2 noteLabel;
};
inline constexpr std::array<ListRow, 5> kListRows{{
    {kVegetable, "menu_vegetable_", {380, 595}, 0.3, {525, 595}, {887, 242}, 0.4f, {972, 242}},
    {kToy, "menu_toy_", {380, 495}, 0.6, {525, 487}, {887, 191}, 0.4f, {972, 191}},
    {kFruit, "menu_fruit_", {380, 395}, 0.6, {525, 381}, {887, 142}, 0.3f, {972, 142}},
    {kDrink, "menu_colddrink_", {390, 276}, 0.6, {525, 269}, {887, 100}, 0.4f, {972, 100}},
    {kDress, "menu_boy_dress_", {380, 160}, 0.6, {525, 157}, {887, 56}, 0.4f, {972, 56}},
}};
inline constexpr const char* kListFont = "Cheeseburger";
inline constexpr float kBookLabelSize = 30;
inline constexpr float kNoteLabelSize = 20;
inline constexpr eng::Color3B kListRed{255, 0, 0};
inline constexpr eng::Vec2 kListCentre{512, 384};
inline constexpr eng::Vec2 kCloseButton{702, 171};
inline constexpr eng::Vec2 kNoteSprite{938, 150};
inline constexpr eng::Vec2 kCategoryDoneParticle{930, 133};

// --- the joystick's directions ------------------------------------------------
// With (cx, cy) the joystick centre, v = (r + r) / 6 and s = (r + r) / 3, the
// first row whose test holds gives the direction. The four numbers k are
//   Triangle: the two outer corners (cx + k0 v, cy + k1 v), (cx + k2 v, cy + k3 v);
//             the third corner is the centre
//   Square:   origin (cx + k0 v + k2 s, cy + k1 v + k3 s), side s, edges inside
//   Corner:   x beyond cx + k0 v and y beyond cy + k1 v, strictly, on the side
//             of the sign of k0 and k1
// Multiplying by -1, 0 or 1 is exact, so each bound is the float the plain
// sum (cx - v, cy - v - s, ...) gives.
enum class Zone { Triangle, Square, Corner };
struct Direction {
    Zone zone;
    float k0, k1, k2, k3;
    float stepX, stepY, wheelTurn;
};
inline constexpr std::array<Direction, 12> kDirections{{
    {Zone::Triangle, -1, 1, 1, 1, 0, 5, 0},      // up
    {Zone::Square, -1, 1, 0, 0, 0, 5, 0},        // up
    {Zone::Triangle, -1, -1, 1, -1, 0, -5, 0},   // down
    {Zone::Square, -1, -1, 0, -1, 0, -5, 0},     // down
    {Zone::Triangle, -1, 1, -1, -1, -5, 0, -20}, // left
    {Zone::Square, -1, -1, -1, 0, -5, 0, -20},   // left
    {Zone::Triangle, 1, 1, 1, -1, 5, 0, 20},     // right
    {Zone::Square, 1, -1, 0, 0, 5, 0, 20},       // right
    {Zone::Corner, 1, 1, 0, 0, 5, 5, 20},        // up-right
    {Zone::Corner, -1, 1, 0, 0, -5, 5, -20},     // up-left
    {Zone::Corner, -1, -1, 0, 0, -5, -5, -20},   // down-left
    {Zone::Corner, 1, -1, 0, 0, 5, -5, 20},      // down-right
}};
// Any other point inside the circle leaves the direction as it was.

// --- the drive's position prompts, tested in this order ----------------------
inline constexpr float kToyPromptX = 2192;
inline constexpr float kDrinkPromptX = 1897;
inline constexpr float kClothPromptX = 2867;
inline constexpr const char* kDrinkPrompt = "pick up some drinks.m4a";
inline constexpr const char* kClothPrompt = "select your  cloths now.m4a"; // two spaces, as recorded

// --- picking: the copy a shelf gives, by category code ------------------------
// The shelf test examines the codes in order 1..5 and each shelf from
// article 1; the first box that holds the touch wins.
inline constexpr const char* kVegetableNames[] = {"Pumpkin.m4a",  "Brinjal.m4a", "Garlic.m4a",
                                                  "carrot.m4a",   "cabbage.m4a", "corn.m4a",
                                                  "Potatoes.m4a", "Tomatoes.m4a"};
inline constexpr const char* kFruitNames[] = {"Apple.m4a",   "Banana.m4a", "Grapes.m4a",
                                              "Mangoes.m4a", "Orange.m4a", "Pineaaple.m4a"};
struct CopyKind {
    int category;
    const char* imagePrefix;  // + article number + ".png"
    const char* const* names; // name sound of article n at [n - 1]; null: picked silently
    std::size_t nameCount;
};
inline constexpr std::array<CopyKind, 5> kCopyKinds{{
    {kVegetable, "vegetable_", kVegetableNames, std::size(kVegetableNames)},
    {kFruit, "Fruit_", kFruitNames, std::size(kFruitNames)},
    {kToy, "toy_", nullptr, 0},
    {kDrink, "colddrink_", nullptr, 0},
    {kDress, "cloth_", nullptr, 0},
}};
inline constexpr int kCopyZ = 200;                     // a dragged copy, over everything on the floor
inline constexpr int kLandedZ = 12;                    // in the basket: behind the trolley's front (15)
inline constexpr double kCopyGrow = 0.3;               // seconds a picked copy takes to grow to U
inline constexpr double kCopyFlight = 0.3;             // seconds to a basket slot, or back to the shelf
inline constexpr double kCopyShrink = 0.3;             // seconds to 0.4 U in the basket
inline constexpr float kLandedScale = 0.4f;            // of U
inline constexpr float kCueDelay = 0.1f;               // seconds before a spoken cue
inline constexpr eng::Vec2 kTrolleyParticle{555, 181}; // level layer: over the centred trolley
inline constexpr int kSparkleZ = 4000;

// --- the far-end check -------------------------------------------------------------
// What is said when exactly one row is missing; a missing toy row alone
// goes unsaid.
struct MissingPrompt {
    int category;
    const char* file; // null: no prompt
};
inline constexpr std::array<MissingPrompt, 5> kMissingPrompts{{
    {kVegetable, "Go to the vegetable corner.m4a"},
    {kFruit, "fruit corner.m4a"},
    {kToy, nullptr},
    {kDrink, kDrinkPrompt},
    {kDress, kClothPrompt},
}};
inline constexpr int kCheckBusy = 10000;      // listCheckBusy while the check runs
inline constexpr int kCheckoutReady = 1000;   // checkoutReady once the list passed
inline constexpr float kTouchOffAgain = 0.1f; // seconds: input is switched off twice
inline constexpr double kBookMove = 0.1;      // the book's return to the centre
inline constexpr double kBookGrow = 0.3;
inline constexpr double kRowGrow = 0.6;    // pictures, labels, close button
inline constexpr float kCloseScale = 0.7f; // of U, the close button when reopened
inline constexpr double kTickGrow = 0.8;

// --- the stamping: one row per second, the close button locked meanwhile --------
//   call k   1..5: the stamp presses ok mark k (0.3 move, 0.2 + 0.2 press,
//                  0.3 back to its rest); ok mark k - 1 shows
//            6:    ok mark 5 shows, the stamp leaves, the close button works
inline constexpr float kStampEvery = 1.f;
inline constexpr int kStampRows = 5;
inline constexpr eng::Vec2 kBigStampRest{902, 374}; // HUD layer
inline constexpr double kStampMove = 0.3;
inline constexpr double kStampPress = 0.2;
inline constexpr float kStampPressScale = 0.8f; // of U
inline constexpr float kBigStampAwayX = 825;    // design x; y is ok mark 5's minus 400 design units
inline constexpr float kBigStampAwayDrop = 400;
inline constexpr double kStampLeave = 0.5;

// --- the checkout ------------------------------------------------------------------------
inline constexpr eng::Vec2 kTapHand{802, 360}; // level layer, pointing at the shopper
inline constexpr float kTapHandTilt = -45.f;   // degrees
inline constexpr float kTapHandPulse = 1.2f;   // of U, 0.2 s up and 0.2 s down
inline constexpr double kTapHandBeat = 0.2;
// Coin k piles at (x, (5 k + 37) design units up), x alternating so the
// column looks hand-stacked: 509 for odd k, 515 for even k.
inline constexpr float kCoinEvery = 0.5f;
inline constexpr int kCoinTotal = 10;
inline constexpr float kCoinOddX = 509;
inline constexpr float kCoinEvenX = 515;
inline constexpr float kCoinStep = 5;
inline constexpr float kCoinBase = 37;
inline constexpr double kCoinGrow = 0.2;
inline constexpr double kCoinDrop = 0.3;
inline constexpr float kBillLater = 1.f; // seconds after the tenth coin
inline constexpr double kBillGrow = 0.5;
// The bill's stamp: 1.5 s to the bill, pressed 0.2 + 0.2 s (the paid mark
// shows at 1.9 s), then 2 s away off the right edge.
inline constexpr eng::Vec2 kBillStampAt{569, 193};
inline constexpr eng::Vec2 kBillStampAway{2000, 193};
inline constexpr double kBillStampMove = 1.5;
inline constexpr double kBillStampLeave = 2.0;
inline constexpr float kCompleteAfterBill = 2.5f; // seconds: the stamp is still moving away

} // namespace chores::market

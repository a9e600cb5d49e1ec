#pragma once
// The supermarket level: a shopper pushes a trolley along a shop floor five
// screens wide; the child reads a random shopping list, drives the trolley
// with an on-screen joystick, drags the listed articles from the shelves into
// the trolley, has the list stamped at the far end and pays at the counter.
//
// One class, split by concern:
//   MarketSetup.cpp     the build and start steps, the opening, touch on/off, per frame
//   MarketList.cpp      the shopping list, the list book and the small note
//   MarketDrive.cpp     the joystick and the trolley's drive
//   MarketTouch.cpp     the level layer's touch handlers (the order of shares)
//   MarketPicking.cpp   picking articles and dropping them into the trolley
//   MarketShopper.cpp   the shopper figure
//   MarketCheckout.cpp  the far-end check, stamping and the checkout
//   MarketTables.h      positions, images and timings, one row per line
//   ShopperTables.h     the shopper's four looks, one row per part
//
// Space: the level layer sits 16 points above its default place and the HUD
// layer (the chrome's settings layer) 35 points below its own, both placed by
// the chrome's set-up row; the world layer (the shop floor) scrolls
// with the trolley. A design point given for a world-layer node is in that
// layer's space. U is the uniform design scale.
//
// Arrays marked 1-based leave element 0 empty. Flags are plain ints; some
// latches use 1000 and 10000 as their "set" values.
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

#include <array>
#include <cstdint>
#include <span>

namespace eng {
class Label;
class Layer;
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace eng

namespace chores {

class VekButton;
class VekButtonImage;

// The joystick's vertical offset, points; the market's initialiser sets it to 0.
extern std::int32_t I5_Height;

class MarketScene : public LevelChrome {
  public:
    static eng::Scene* scene() { return makeScene<MarketScene>(); }
    MarketScene() : LevelChrome(LevelKind::Market) {}

    // --- set-up, opening, input switch, per frame (MarketSetup.cpp) --------
    void onLoad();
    void gameStart();
    void touchON() override;
    void touchOFF() override;
    void card_method(); // 1 s after the book is closed: clears the far-end latches
    void trolly_sound_stop();

    // The chrome's counters and flags, then the level's own.
    void describeState(StateWriter& w) const override;

    // --- the shopping list (MarketList.cpp) ---------------------------------
    void MenuCardOpen();
    void menu_close(eng::MenuItem* sender);
    void menu_card_method(eng::MenuItem* sender);
    void note_load();
    void updateMenu_Partical();
    // After an article of `category` finished landing: its row's book and
    // note labels show what is still wanted; a complete row sparkles.
    void updateListCount(int category);
    // Category codes 1..5 (vegetable, fruit, toy, drink, dress); 0 for others.
    int wantedCount(int category) const;
    int listedArticle(int category) const;
    bool categoryComplete(int category) const;

    // --- the joystick and the drive (MarketDrive.cpp) -----------------------
    void flying();
    // Whether (px, py) lies in the triangle, by comparing areas; single
    // precision with a 0.001 tolerance, as the joystick was tuned with.
    static bool TriangleFormula(float x1, float y1, float x2, float y2, float x3, float y3, float px,
                                float py);
    // Area by Heron's formula; NaN for a negative product under the root.
    static float HeronsFormula(float x1, float y1, float x2, float y2, float x3, float y3);

    // --- picking articles (MarketPicking.cpp) ---------------------------------
    // End of a landing: the copy sinks into the basket and counts for its
    // category code 1..5 (other codes count nothing).
    void reoderSprite(int category);
    void trolly_Partical();

    // --- the far-end check and the checkout (MarketCheckout.cpp) ------------
    void finalMenuCardOpen();
    void ok_method(); // one stamp, every 1 s after a passed check
    void tapHand();
    void coinLoad(); // one coin, every 0.5 s after the checkout tap
    void loadBill();
    void method_paid();

    // --- the shopper figure (MarketShopper.cpp) -------------------------------
    // Builds the figure of char_flag's look (none for other values); part of
    // onLoad, after the trolley has been set gliding.
    void charLoad();
    void charMoveFirst();    // the walk-in; random faces every 5.5 s
    void charMoveSecond();   // the walk-off when shopping starts
    void charSetOnCounter(); // 3 s later: at the counter, random faces every 3 s
    void CharGetPosition();  // every part's position into partHome
    void onRandomExpression();
    void HappyExpression(); // the normal face follows 1 s later
    void SadExpression();   // likewise
    void NormalExpression();

    // --- touches (MarketTouch.cpp) ----------------------------------------------
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // The engine ends a touch it can no longer follow: released like an
    // ended one, except that a dragged copy always goes back to its shelf.
    void touchesCancelled(const eng::TouchSet& touches) override;

    static constexpr std::size_t kShelfMax = 10; // articles on the longest shelf
    // One shop category: its shelf, what the list asks of it and what of it
    // the basket holds.
    struct Category {
        // Shelf sprites and their home points, 1-based (element 0 empty);
        // the first shelfSize entries belong to the shelf.
        std::array<eng::Sprite*, kShelfMax + 1> items{};
        std::array<eng::Vec2, kShelfMax + 1> homes{};
        std::size_t shelfSize = 0;
        int listed = 0;    // the listed article's number; 0 until the board is tapped
        int wanted = 0;    // 1 or 2
        int next = 1;      // the number the next accepted article will have
        int collected = 0; // articles landed in the basket
    };
    // The record of a category code 1..5; null for other codes.
    const Category* category(int code) const;
    // Shelf sprites and their home points of a category code 1..5, 1-based
    // (element 0 empty); empty spans for other codes.
    std::span<eng::Sprite*> shelfItems(int category);
    std::span<eng::Vec2> shelfHomes(int category);

    // --- layers and scenery -------------------------------------------------------
    eng::Size winSize;
    eng::Layer* worldLayer = nullptr; // z 5 in the level layer
    eng::Layer* hudLayer = nullptr;   // settingsLayer: z 5000, 35 points down
    eng::Layer* noteLayer = nullptr;  // z 50, made by note_load
    std::array<eng::Sprite*, 5> backgroundPanels{};
    eng::Sprite* listBoard = nullptr;
    eng::Sprite* tapHandSprite = nullptr;
    eng::Sprite* backArrowSprite = nullptr;
    VekButtonImage* bookButtonItem = nullptr;
    VekButton* bookButtonMenu = nullptr; // never on screen
    eng::Sprite* counterSprite = nullptr;
    eng::Sprite* clipSprite = nullptr;
    std::array<eng::Sprite*, 5> curtSprites{};

    // --- the trolley (world layer) --------------------------------------------------
    eng::Sprite* trolleyShadow = nullptr;
    eng::Sprite* trolleyBack = nullptr; // its x is the trolley's x
    eng::Sprite* trolleyFront = nullptr;
    eng::Sprite* wheelLeft = nullptr;
    eng::Sprite* wheelRight = nullptr;
    eng::Sprite* smallWheelLeft = nullptr;
    eng::Sprite* smallWheelRight = nullptr;
    eng::Sprite* basketMarker = nullptr; // invisible; its box is the drop area

    // --- shop categories, by code 1..5 at [code - 1] ---------------------------
    std::array<Category, 5> categories{};

    // --- checkout props --------------------------------------------------------------
    std::array<eng::Sprite*, 11> coins{}; // 1-based
    eng::Sprite* billBook = nullptr;
    eng::Sprite* paidSprite = nullptr;
    eng::Sprite* stampSprite = nullptr;
    std::array<eng::Sprite*, 5> okMarks{}; // list rows 1..5 at [0..4]
    eng::Sprite* bigStamp = nullptr;

    // --- the joystick (level layer) ------------------------------------------------------
    eng::Sprite* joystickBase = nullptr;
    eng::Sprite* joystickKnob = nullptr;
    eng::Vec2 joystickCentre; // the base's position, level layer space
    float joystickRadius = 0; // half the base's content width times U
    int joystickHeld = 0;     // the knob was touched when the touch began
    float stepX = 0;          // design units per frame: -5, 0, 5
    float stepY = 0;          // -5, 0, 5; moves nothing, keeps the drive going
    float wheelTurn = 0;      // degrees per frame: -20, 0, 20
    int joystickUsed = 0;     // 1000 after the first drive frame
    int cartEffectId = 0;     // the looping "cart.mp3"
    int cartSoundIdle = 1;    // 1 while that loop is not playing

    // --- trip state ---------------------------------------------------------------------------
    int backArrowShown = 1000; // 1 while the back arrow waits for the next touch
    int atFarEnd = 0;          // 1 from a far-end trigger until the trolley leaves the end
    int shelvesActive = 0;
    int checkoutReady = 0; // 1000 once the list passed the far-end check
    int toyPromptDone = 0;
    int drinkPromptDone = 0;
    int clothPromptDone = 0;
    int listCheckBusy = 0;   // 10000 while the far-end check runs
    int farEndTriggered = 0; // 10000 from a trigger until card_method
    int stampCount = 0;      // rows stamped; above 5 no far-end trigger
    int shoppingStarted = 0;
    int noteShown = 0;
    int coinCount = 0;
    int pickedCategory = 1;
    int pickedIndex = 0;
    int nextItemSlot = 1; // next free index of trolleyItems
    int nextItemTag = 10000;
    int draggedTag = 0;
    int draggedIndex = 0;
    int basketCount = 0;
    int landedCount = 1;
    // Picked copies, 1-based, entries 1 .. nextItemSlot - 1 in use.
    std::array<eng::Sprite*, 101> trolleyItems{};
    // Where landed copies sit, world layer space, 1-based; set every frame.
    std::array<eng::Vec2, 11> basketSlots{};
    eng::ParticleSystem* trolleyParticle = nullptr;

    // --- the list book and the note ----------------------------------------------
    // Book and note rows in list order: vegetable, toy, fruit, drink, dress.
    eng::Sprite* listDimmer = nullptr;
    eng::Sprite* listBook = nullptr;
    std::array<eng::Sprite*, 5> bookItems{};
    std::array<eng::Label*, 5> bookCounts{};
    std::array<eng::Sprite*, 5> bookTicks{};
    VekButtonImage* closeButtonItem = nullptr;
    VekButton* closeButtonMenu = nullptr;
    eng::Sprite* noteSprite = nullptr;
    std::array<eng::Sprite*, 5> noteItems{};
    std::array<eng::Label*, 5> noteCounts{};
    eng::ParticleSystem* categoryDoneParticle = nullptr;

    // --- the shopper figure (MarketShopper.cpp) -----------------------------------
    // The fourteen parts, indexed in the order partHome is filled.
    enum ShopperPart {
        kBody,
        kLips,
        kHair,
        kFace,
        kEyeAnimLeft,
        kEyeAnimRight,
        kEyeWhiteLeft,
        kEyeWhiteRight,
        kEyeballLeft,
        kEyeballRight,
        kEarLeft,
        kEarRight,
        kEyebrow,
        kNose,
        kShopperPartCount
    };
    // Null when char_flag is not 1..4. Parts that the look never adds to the
    // scene (char_flag 3's ears) are still held by the level (see
    // heldParts) so they live as long as it does.
    std::array<eng::Sprite*, kShopperPartCount> shopperParts{};
    std::array<eng::Vec2, kShopperPartCount> partHome{};
    int lastExpression = 0; // 1 after a happy face, 2 after a sad one
    // The parts the look never adds to the scene (char_flag 3's ears), held
    // for the level's life so shopperParts never dangles. They never enter
    // the scene, so their walks and faces never advance; the engine drops
    // those actions when the scene goes.
    std::array<eng::RefPtr<eng::Node>, 2> heldParts;
    // trolleyItems holds 100 copies (indices 1..100): once nextItemSlot
    // passes that, shelves give no more copies until a slot is freed.
    static constexpr int kTrolleyCapacity = 100;

  protected:
    void buildLevel() override;
    void startLevel() override;
    void levelUpdate(float dt) override;
    void hideLevelHints() override;
    void setLevelMenusTouch(bool on) override;

  private:
    // category(code) to change.
    Category* record(int code);
    // The joystick's shares of the touch handlers; `p` is the touch in
    // screen points already lowered by 24.
    void joystickBegan(eng::Vec2 p);
    void joystickMoved(eng::Vec2 p);
    void joystickEnded();
    // The trolley parts' x at the left or right end, design units.
    void putTrolleyAtEnd(bool rightEnd);

    // The article shares of the touch handlers (MarketPicking.cpp); `q` is
    // the touch in the world layer's space, not lowered.
    void pickArticle(eng::Vec2 q);
    void dragCopy(eng::Vec2 q);
    void dropCopy(eng::Vec2 q);
    // The dragged copy flies back to its shelf and vanishes; its entry in
    // trolleyItems is freed for the next pick.
    void returnCopy(eng::Node* copy);
    // The checkout's share of touch began (MarketCheckout.cpp).
    void checkoutTap(eng::Vec2 q);
};

} // namespace chores

/*
 * Lays out two paged strips, boards below and pictures on top, and turns the first tap on a
 * picture into a delayed change of scene. Each row of kPages ties a picture to its tag, title
 * sound and starter, so LevelCall needs just the tapped item's tag. touchesBegan stores the point
 * that loadPartical uses for the stars. The starter then runs from a timer on this layer and opens
 * the matching entry of the level table.
 */
#include "game/screens/LevelScreen.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/Engine.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/DesignFrame.h"
#include "game/app/Globals.h"
#include "game/app/ScreenRegistry.h"
#include "game/app/SettingsKeys.h"
#include "game/bridge/demoClass.h"
#include "game/kit/ScrollLayer.h"
#include "game/kit/VekArray.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/kit/VekImage.h"
#include "game/screens/HelloWorld.h"

namespace chores {

namespace {

constexpr double kLevelDelay = 2.0; // seconds from the tap to the level
// Above the strips at 0 and the back button at 10, so the stars are drawn over both.
constexpr int kBurstZ = 1500;
constexpr float kPageScale = 0.6f;                  // of the horizontal / vertical design scale
const eng::Rect kPageTouchRect{10, 100, 1024, 768}; // points, not design-mapped

// One page of the strip, in page order: page n opens the level table's
// n-th level.
struct PageRow {
    const char* picture;
    int tag;
    const char* titleSound;
    void (LevelScreen::*starter)();
};

// Row order matters: init pairs row i with fields[i], and the first tag must stay kFirstLevelTag.
// The numbers in the picture names run the other way: Level4_shoppping.png is page 1 and opens
// levelTable()[0].
const std::array<PageRow, 4> kPages{{
    {"Level4_shoppping.png", 1001, "Shopping.m4a", &LevelScreen::Level1},
    {"Level3_recycling.png", 1002, "Recycling.m4a", &LevelScreen::Level2},
    {"Level2_objects_cutting.png", 1003, "Objects Cutting.m4a", &LevelScreen::Level3},
    {"Level1_cleaning.png", 1004, "Cleaning.m4a", &LevelScreen::Level4},
}};

void pageScale(VekButtonImage* item) {
    item->applyScaleX(kPageScale * designScaleX());
    item->applyScaleY(kPageScale * designScaleY());
}

// `page` is 1-based, as the starters are named.
void open(std::size_t page) {
    demoClass::VekPromotion_HideMoreButton();
    // The page must lie between 1 and the table's length: 1 opens entry 0, and 0 would wrap round
    // to a huge index.
    eng::Engine::get().replaceScene(levelTable()[page - 1].scene());
}

} // namespace

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    eng::Engine& e = eng::Engine::get();

    demoClass::VekPromotion_ShowMoreButton();
    demoClass::VekPromotion_ShowHomeScreenPopup(false);
    // The home screen reads this flag in its init to decide on its popup.
    e.settings().setBool(kOpenMainScreenPopup, true);
    e.settings().flush();

    setBackKeyEnabled(true);
    setTouchEnabled(true);
    levelChosen = 0;

    background = VekImage::imageAdd("Level_background.png");
    background->setPosition(designPoint(512, 384));
    background->setScaleX(designScaleX());
    background->setScaleY(designScaleY());
    addChild(background, 0);

    VekArray* boards = VekArray::create();
    for (VekButtonImage*& board : boardItems) {
        board = VekButtonImage::imageAdd("Level_board.png", "Level_board.png");
        pageScale(board);
        boards->addObject(board);
    }
    boardPages = ScrollLayer::create(boards, kPageTouchRect);
    if (boardPages) addChild(boardPages, 0);

    VekArray* pictures = VekArray::create();
    std::array<VekButtonImage**, 4> fields{&shoppingItem, &recyclingItem, &cuttingItem, &cleaningItem};
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        VekButtonImage* item =
            VekButtonImage::imageAdd(kPages[i].picture, kPages[i].picture, this, &LevelScreen::LevelCall);
        pageScale(item);
        item->applyTag(kPages[i].tag);
        *fields[i] = item;
        pictures->addObject(item);
    }
    picturePages = ScrollLayer::create(pictures, kPageTouchRect);
    if (picturePages) addChild(picturePages, 0);

    backItem = VekButtonImage::imageAdd("pre.png", "pre.png", this, &LevelScreen::menu_back_method);
    const eng::Vec2 back = designPoint(70, 600);
    backMenu = VekButton::btnAdd(backItem, this, back.x, back.y);
    backItem->applyScale(0.7f * designScale());
    backMenu->applyReorder(backMenu, 10);
    return true;
}

void LevelScreen::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty() || !touches.front()) return;
    touchPoint = touches.front()->location();
}

void LevelScreen::LevelCall(eng::MenuItem* item) {
    demoClass::ShowFullScreenAd(); // on every tap, also after a level was chosen
    const int tag = item ? item->tag() : eng::Node::kInvalidTag;
    for (const PageRow& row : kPages) {
        if (row.tag != tag) continue;
        // A second tap within the 2 s delay stops here, so one starter is scheduled and one burst
        // is added.
        if (levelChosen == 1) return;
        levelChosen = 1;
        eng::Engine& e = eng::Engine::get();
        // Equal chance for each of the four shoppers.
        if (tag == kFirstLevelTag) char_flag = static_cast<std::int32_t>(e.random().next() & 3u) + 1;
        e.audio().playEffect(row.titleSound);
        loadPartical();
        // The timer belongs to this layer, so leaving by back before it fires means the level does
        // not open.
        scheduleOnce(row.starter, static_cast<float>(kLevelDelay));
        return;
    }
}

void LevelScreen::loadPartical() {
    starBurst = eng::ParticleSystem::create("Complete_banner_Star.plist");
    starBurst->setPosition(touchPoint);
    addChild(starBurst, kBurstZ);
}

// Each page has its own starter because the timer passes it nothing that would tell the pages
// apart.
void LevelScreen::Level1() {
    open(1);
}
void LevelScreen::Level2() {
    open(2);
}
void LevelScreen::Level3() {
    open(3);
}
void LevelScreen::Level4() {
    open(4);
}

void LevelScreen::menu_back_method(eng::MenuItem*) {
    eng::Engine::get().audio().playEffect("button.m4a");
    eng::Engine::get().replaceScene(HelloWorld::scene());
}

// Same way out as the back button, without its click sound.
void LevelScreen::backKeyPressed() {
    eng::Engine::get().replaceScene(HelloWorld::scene());
}

} // namespace chores

// The widget kit's buttons, menus, pictures and lists, on a bare test screen
// whose own multi-touch handler records what reaches it. The screen is the
// wide frame: the kit places and sizes in the points it is given, whatever
// the design scales, so the points below are the same at any size.
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/kit/VekArray.h"
#include "game/kit/VekBeganMenu.h"
#include "game/kit/VekButton.h"
#include "game/kit/VekButtonImage.h"
#include "game/kit/VekImage.h"
#include "tests/game/wide_frame.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

// Checks the kit's widgets through injected touches and direct calls, with one screen standing on
// both sides of the menus. Buttons report to its callback, which logs a frame and tag per firing,
// while touches that no menu swallows reach its own handler and raise a counter. Tests compare the
// two records to tell whether a menu fired, when it fired, and whether it kept the touch. A test
// normally builds its widgets on the running screen, lets one frame pass, then injects input and
// reads the records.
class KitScreen : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<KitScreen>(); }
    KitScreen() = default;
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // The frame is stored so a test can tell a firing on touch, slide or lift apart; a null item
    // is logged as tag -1 instead of being dereferenced.
    void pressed(eng::MenuItem* item) {
        fired.push_back({eng::Engine::get().frameCount(), item ? item->tag() : -1});
    }
    // Counts calls, not fingers: a set holding several touches adds one.
    void touchesBegan(const eng::TouchSet&) override { ++screenTouches; }

    struct Fire {
        std::uint64_t frame;
        int tag;
    };
    std::vector<Fire> fired;
    int screenTouches = 0;
};

class KitTest : public GameHarness {
  protected:
    // The design resolution is set before the screen starts, so the screen is already built in the
    // wide frame.
    void SetUp() override {
        GameHarness::SetUp();
        engine->setDesignResolution(kWideW, kWideH, eng::ResolutionPolicy::ExactFit);
        screenLayer = start<KitScreen>();
        runFrames(1);
    }
    // Uses one picture for both of the first two images and leaves the button without a parent;
    // the tag is what identifies it later in the fired log.
    VekButtonImage* button(int tag, const char* image = "btn_a.png") {
        VekButtonImage* b = VekButtonImage::imageAdd(image, image, screenLayer, &KitScreen::pressed);
        b->applyTag(tag);
        return b;
    }
    std::size_t fires() const { return screenLayer->fired.size(); }
    KitScreen* screenLayer = nullptr;
};

// btn_a is 100 x 100, so a menu at (300, 300) covers 250..350 on both axes.
TEST_F(KitTest, ButtonMenuFiresOnLiftAndOnSlidingOff) {
    VekButton::btnAdd(button(1), screenLayer, 300, 300);
    runFrames(1);

    const std::uint64_t lift = tap(300, 300);
    ASSERT_EQ(fires(), 1u);
    EXPECT_EQ(screenLayer->fired[0].frame, lift);

    down(300, 300);
    runFrames(1);
    // 340 is inside the right edge at 350, so the press stays held; 400 on the next move is
    // outside it.
    move(340, 300); // still on it
    runFrames(1);
    EXPECT_EQ(fires(), 1u);
    move(400, 300); // off: fires now
    runFrames(1);
    ASSERT_EQ(fires(), 2u);
    // Compared with the current frame, before any lift, which pins the firing to the slide itself.
    EXPECT_EQ(screenLayer->fired[1].frame, frameCount());
    up(400, 300); // lifting off the button fires nothing more
    runFrames(1);
    EXPECT_EQ(fires(), 2u);

    // Begun outside, slid on: never claimed.
    drag(100, 100, 300, 300);
    EXPECT_EQ(fires(), 2u);
    EXPECT_EQ(screenLayer->screenTouches, 1); // only the touch that began outside got through
}

TEST_F(KitTest, ButtonMenuHoldsOnlyTheFirstItemAndSwallows) {
    VekButtonImage* second = button(2);
    // The trailing button is accepted but not added: the menu has one child and the extra one
    // keeps a null parent.
    VekButton* menu = VekButton::btnAdd(button(1), screenLayer, 300, 300, second);
    EXPECT_EQ(menu->childCount(), 1u);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(menu->zOrder(), 0);
    runFrames(1);
    tap(300, 300);
    EXPECT_EQ(screenLayer->screenTouches, 0);
}

// With no target given, the press must still run its full highlight cycle, on at touch down and
// off at lift, without logging a firing.
TEST_F(KitTest, ButtonWithoutCallbackHighlightsAndDoesNothing) {
    VekButtonImage* plain = VekButtonImage::imageAdd("btn_a.png", "btn_b.png");
    VekButton::btnAdd(plain, screenLayer, 300, 300);
    runFrames(1);
    down(300, 300);
    runFrames(1);
    EXPECT_TRUE(plain->isSelected());
    up(300, 300);
    runFrames(1);
    EXPECT_FALSE(plain->isSelected());
    EXPECT_EQ(fires(), 0u);
}

TEST_F(KitTest, ButtonImageOperations) {
    VekButtonImage* b = button(7);
    VekButton* menu = VekButton::btnAdd(b, screenLayer, 300, 300);
    // Width and height are reported unscaled: still 100 at scale 2.5, and 50 once the 100 x 50
    // picture is in.
    b->applyScale(2.5f);
    EXPECT_FLOAT_EQ(b->fetchWidth(), 100.f);
    EXPECT_FLOAT_EQ(b->fetchHeight(), 100.f);
    b->changeNormalImage("btn_b.png");
    EXPECT_FLOAT_EQ(b->fetchHeight(), 50.f);
    // Swapping the picture must keep scale, tag and parent, and the button must still fire from
    // its menu afterwards.
    EXPECT_FLOAT_EQ(b->scaleX(), 2.5f);
    EXPECT_EQ(b->fetchTag(), 7);
    EXPECT_EQ(b->parent(), menu);
    runFrames(1);
    tap(300, 300);
    ASSERT_EQ(fires(), 1u);
    EXPECT_EQ(screenLayer->fired[0].tag, 7);
}

TEST_F(KitTest, ThreeImageCreatorsGiveNothingForAMissingImage) {
    // One unloadable picture voids the whole button; the two calls put the missing name in the
    // third and then the second place.
    EXPECT_EQ(VekButtonImage::imageAdd("btn_a.png", "btn_a.png", "missing.png"), nullptr);
    EXPECT_EQ(
        VekButtonImage::imageAdd("btn_a.png", "missing.png", "btn_b.png", screenLayer, &KitScreen::pressed),
        nullptr);
    VekButtonImage* ok = VekButtonImage::imageAdd("btn_a.png", "btn_a.png", "btn_b.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->disabledImage(), nullptr);
}

TEST_F(KitTest, MenuReorderedToItselfDrawsBetweenItsSiblings) {
    eng::Sprite* over = VekImage::imageAdd(screenLayer, "btn_a.png");
    eng::Sprite* under = VekImage::imageAdd(screenLayer, "btn_a.png");
    // Added in the order over, under, but given 600 and 400, so the expected child order can only
    // come from the z values, not from insertion.
    screenLayer->reorderChild(over, 600);
    screenLayer->reorderChild(under, 400);
    VekButton* menu = VekButton::btnAdd(button(1), screenLayer, 300, 300);
    // The menu is passed to itself, yet what changes is its own order among the screen's children.
    menu->applyReorder(menu, 500);
    EXPECT_EQ(menu->zOrder(), 500);
    const std::vector<eng::Node*>& order = screenLayer->children();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], under);
    EXPECT_EQ(order[1], menu);
    EXPECT_EQ(order[2], over);
}

TEST_F(KitTest, ImageCreators) {
    VekImage* loose = VekImage::imageAdd("btn_b.png");
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(loose->contentSize(), eng::Size(100, 50));
    VekImage* placed = VekImage::imageAdd(screenLayer, "btn_a.png", 12, 34);
    EXPECT_EQ(placed->parent(), screenLayer);
    EXPECT_EQ(placed->position(), eng::Vec2(12, 34));
    EXPECT_EQ(placed->zOrder(), 0);
    // Changing the picture updates both the stored name and the content size, here from 100 x 100
    // to 100 x 50.
    placed->imageChange("btn_b.png");
    EXPECT_EQ(placed->imageName(), "btn_b.png");
    EXPECT_EQ(placed->contentSize(), eng::Size(100, 50));
}

TEST_F(KitTest, ArrayStopsAtTheFirstNull) {
    VekButtonImage* a = button(1);
    VekButtonImage* b = button(2);
    // The null ends the list, so the button after it is dropped and the count is 2.
    VekArray* list = VekArray::setObjects(a, b, nullptr, button(3));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->fetchObjectCount(), 2u);
    EXPECT_EQ(list->fetchObject(1), b);
    // An index equal to the count yields null.
    EXPECT_EQ(list->fetchObject(2), nullptr);
    // Appends even though the same button is already in the list, taking the count from 2 to 3.
    list->setObject(a);
    EXPECT_EQ(list->fetchObjectCount(), 3u);
    // A leading null gives no array at all, not an empty one, so callers have to check the result.
    EXPECT_EQ(VekArray::setObjects(nullptr, a), nullptr);
    VekArray* fresh = VekArray::setObjects(button(4), button(5), button(6), nullptr);
    // Unlike the plain creator, which keeps just the first item, the array one adds all three.
    EXPECT_EQ(VekButton::btnAddWithArray(fresh)->childCount(), 3u);
}

// Two buttons side by side: 1 at (300, 300), 2 at (300, 300) shifted by a
// position of its own inside the same menu.
TEST_F(KitTest, BeganMenuFiresAtTouchBeganAndLetsTheTouchThrough) {
    VekButtonImage* first = button(1);
    VekButtonImage* second = button(2);
    second->applyPosition(150, 0); // 400..500 inside the menu's space
    VekBeganMenu* menu = VekBeganMenu::btnAdd(screenLayer, 300, 300, first, second, nullptr);
    EXPECT_EQ(menu->childCount(), 2u);
    runFrames(1);

    down(300, 300);
    runFrames(1);
    ASSERT_EQ(fires(), 1u);
    EXPECT_EQ(screenLayer->fired[0].frame, frameCount());
    EXPECT_EQ(screenLayer->screenTouches, 1); // not swallowed
    down(300, 300, 1);                        // a second finger while tracking
    runFrames(1);
    EXPECT_EQ(fires(), 1u);
    // 450 is the second button's centre, 300 + 150; the highlight moves there but the count stays
    // at 1, since this menu fires at touch down.
    move(450, 300); // onto the other item: highlight only
    runFrames(1);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    move(700, 300); // off: nothing
    runFrames(1);
    up(700, 300);
    up(300, 300, 1);
    runFrames(1);
    EXPECT_EQ(fires(), 1u);
    EXPECT_FALSE(second->isSelected());
}

TEST_F(KitTest, BeganMenuIgnoresTouchesWhileHiddenOrDisabled) {
    // A layer between screen and menu lets the test hide an ancestor while the menu's own visible
    // flag stays on.
    eng::Layer* panel = eng::Layer::create();
    screenLayer->addChild(panel);
    VekBeganMenu* menu = VekBeganMenu::btnAdd(panel, 300, 300, button(1), nullptr);
    runFrames(1);
    struct Case {
        const char* what;
        std::function<void(bool)> set; // true: make it unreachable
    };
    const Case cases[] = {{"menu hidden", [&](bool on) { menu->setVisible(!on); }},
                          {"ancestor hidden", [&](bool on) { panel->setVisible(!on); }},
                          {"disabled", [&](bool on) { menu->setEnabled(!on); }}};
    int touches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        tap(300, 300);
        ++touches;
        EXPECT_EQ(fires(), 0u);
        // An ignored tap still reaches the screen, so its counter runs 1, 2, 3 over the cases.
        EXPECT_EQ(screenLayer->screenTouches, touches);
        // Undone before the next case, so each one tests a single reason for ignoring the touch.
        c.set(false);
    }
    // Fires once everything is restored, showing the zeros above came from the blocked states and
    // not from a dead button.
    tap(300, 300);
    EXPECT_EQ(fires(), 1u);
}

TEST_F(KitTest, BeganMenuCreators) {
    EXPECT_EQ(VekBeganMenu::create()->childCount(), 0u);
    // The null cuts this list too: two buttons go in and the third is left out.
    EXPECT_EQ(VekBeganMenu::createWithItems(button(1), button(2), nullptr, button(3))->childCount(), 2u);
    EXPECT_EQ(VekBeganMenu::createWithArray(VekArray::setObjects(button(1), nullptr))->childCount(), 1u);
}

} // namespace
} // namespace chores::test

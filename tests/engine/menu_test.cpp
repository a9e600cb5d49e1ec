// Menus: claiming, highlight, firing on lift and on sliding off, cancel,
// hidden or disabled menus, layout defaults.
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace eng::test {
namespace {

// Runs an empty scene that each test adds its own menus to, and records fired callbacks as text.
// Touches are given in world points and wait for run() to be delivered.
class MenuTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1);
    }
    // An item of `w` x `h` points whose callback logs its name.
    MenuItemImage* item(const std::string& name, float w = 100, float h = 50) {
        auto* it =
            MenuItemImage::create("none.png", "none.png", {}, [this, name](MenuItem*) { fired += name; });
        // Sized by hand so that the touch area is known whatever the images give: at the menu's
        // centre a default item covers x 462 to 562 and y 359 to 409.
        it->setContentSize({w, h});
        return it;
    }
    // World point to view point (frame == design here, y flipped).
    void down(float x, float y) { engine->touchDown(0, x, 768 - y); }
    void move(float x, float y) { engine->touchMove(0, x, 768 - y); }
    void up(float x, float y) { engine->touchUp(0, x, 768 - y); }
    Scene* scene = nullptr;
    // Names of the items fired so far, in order. A second firing would read "aa", so comparing
    // this text also catches repeats.
    std::string fired;
};

TEST_F(MenuTest, DefaultsCentreAndItemOrder) {
    auto* a = item("a");
    auto* b = item("b");
    Menu* m = Menu::create({a, b});
    // Half of the 1024 by 768 design frame, which is where a menu sits unless it is moved.
    EXPECT_EQ(m->position(), Vec2(512, 384));
    // Items get their z order from their place in the list, 0 for the first and 1 for the second.
    EXPECT_EQ(a->zOrder(), 0);
    EXPECT_EQ(b->zOrder(), 1);
    EXPECT_EQ(a->position(), Vec2(0, 0));
    EXPECT_TRUE(m->isTouchEnabled());
}

TEST_F(MenuTest, TapFiresOnceOnLift) {
    auto* a = item("a");
    scene->addChild(Menu::create({a}));
    down(512, 384);
    run(1);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(fired, "");
    up(512, 384);
    run(1);
    EXPECT_EQ(fired, "a");
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, SlidingOffFiresAtTheMomentOfLeavingAndNotAgainOnLift) {
    auto* a = item("a");
    scene->addChild(Menu::create({a}));
    down(512, 384);
    move(540, 384); // still on (100 wide, centred)
    run(1);
    EXPECT_EQ(fired, "");
    // x 600 is past the item's right edge at 562, so this move fires the item while the finger is
    // still down.
    move(600, 384); // off
    run(1);
    EXPECT_EQ(fired, "a");
    up(600, 384);
    run(1);
    EXPECT_EQ(fired, "a");
}

TEST_F(MenuTest, TheItemUnderTheLiftFiresWhateverTheLastMoveSaw) {
    // a is centred at (512, 384), b 200 points to its right; no move between
    // down and up unless the row says so.
    struct Case {
        // One row of the table: an optional move after the press at the centre, the x of the lift,
        // and what must have fired by then.
        const char* what;
        float moveX; // < 0: no move
        float upX;
        const char* fired;
    };
    const Case cases[] = {
        {"lift on a", -1, 520, "a"},
        {"lift far from every item", -1, 900, ""},
        {"lift on the other item", -1, 712, "b"},
        {"move within a, lift far", 530, 900, ""},
    };
    for (const Case& c : cases) {
        fired.clear();
        auto* a = item("a");
        auto* b = item("b");
        // Puts b at world x 712, covering 662 to 762. The lift at 712 hits it, while the one at
        // 900 misses both items.
        b->setPosition(200, 0);
        Menu* m = Menu::create({a, b});
        scene->addChild(m);
        down(512, 384);
        // With no move the menu learns of the new place only from the lift, which then fires what
        // lies under it or nothing. That differs from a move off the item, which fires at once.
        if (c.moveX >= 0) move(c.moveX, 384);
        run(1);
        up(c.upX, 384);
        run(1);
        EXPECT_EQ(fired, c.fired) << c.what;
        EXPECT_FALSE(a->isSelected()) << c.what;
        EXPECT_EQ(m->state(), Menu::State::Waiting) << c.what;
        // Takes this row's menu away, or it would lie under the next row's menu at the same spot
        // and could claim its touch.
        scene->removeChild(m);
    }
}

TEST_F(MenuTest, CancelOnlyUnhighlights) {
    auto* a = item("a");
    Menu* m = Menu::create({a});
    scene->addChild(m);
    down(512, 384);
    // Sent straight in view points. The flip leaves y 384 unchanged, because 768 - 384 is 384.
    engine->touchCancel(0, 512, 384);
    run(1);
    EXPECT_EQ(fired, "");
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(m->state(), Menu::State::Waiting);
}

TEST_F(MenuTest, TouchBeginningOutsideIsNotClaimedEvenIfItSlidesOn) {
    auto* a = item("a");
    scene->addChild(Menu::create({a}));
    // Outside the item, so the menu does not claim this touch, and the later move and lift on the
    // item do nothing.
    down(100, 100);
    move(512, 384);
    up(512, 384);
    run(1);
    EXPECT_EQ(fired, "");
}

TEST_F(MenuTest, HiddenAncestorDisabledMenuOrItemClaimNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*setup)(Node* holder, Menu* m, MenuItem* it);
    };
    const Case cases[] = {
        {"hidden ancestor", [](Node* h, Menu*, MenuItem*) { h->setVisible(false); }},
        {"disabled menu", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"disabled item", [](Node*, Menu*, MenuItem* it) { it->setEnabled(false); }},
        {"hidden item", [](Node*, Menu*, MenuItem* it) { it->setVisible(false); }},
        {"scaled to zero", [](Node*, Menu*, MenuItem* it) { it->setScale(0); }},
    };
    for (const Case& c : cases) {
        fired.clear();
        // A parent between scene and menu, so that one row can hide an ancestor and leave the menu
        // and its item visible.
        auto* holder = Node::create();
        auto* a = item("a");
        Menu* m = Menu::create({a});
        holder->addChild(m);
        scene->addChild(holder);
        // Applied before the touch goes down, as these rows test whether the press is claimed at
        // all.
        c.setup(holder, m, a);
        down(512, 384);
        up(512, 384);
        run(1);
        EXPECT_EQ(fired, "") << c.what;
        scene->removeChild(holder);
    }
}

TEST_F(MenuTest, SecondFingerIsNotClaimedWhileTracking) {
    auto* a = item("a");
    Menu* m = Menu::create({a});
    scene->addChild(m);
    down(512, 384);
    // Finger 1 goes down and up on the same item. If the menu claimed it, its lift would fire the
    // item while finger 0 is still holding it.
    engine->touchDown(1, 512, 384);
    engine->touchUp(1, 512, 384);
    run(1);
    EXPECT_EQ(fired, "");
    up(512, 384);
    run(1);
    EXPECT_EQ(fired, "a");
}

TEST_F(MenuTest, ItemImagesFollowState) {
    auto* it = MenuItemImage::create("n.png", "s.png", "d.png");
    EXPECT_EQ(it->shownImage(), it->normalImage());
    it->selected();
    EXPECT_EQ(it->shownImage(), it->selectedImage());
    // Back to the normal state first, so that the image shown next comes from disabling alone.
    it->unselected();
    it->setEnabled(false);
    EXPECT_EQ(it->shownImage(), it->disabledImage());
    EXPECT_FALSE(it->normalImage()->isVisible());
    EXPECT_TRUE(it->disabledImage()->isVisible());
}

TEST_F(MenuTest, RemovingTheItemFromItsOwnCallbackIsSafe) {
    // The menu is made empty because the callback needs m before the item exists. The item is
    // added afterwards.
    Menu* m = Menu::create({});
    auto* a = MenuItemImage::create("n.png", "n.png", {}, [&](MenuItem* self) {
        fired += "a";
        m->removeChild(self);
    });
    a->setContentSize({100, 50});
    m->addChild(a, 0);
    scene->addChild(m);
    down(512, 384);
    up(512, 384);
    // The second frame runs after the item has removed itself, so a leftover use of the item would
    // have a chance to show.
    run(2);
    EXPECT_EQ(fired, "a");
    EXPECT_EQ(m->childCount(), 0u);
}

} // namespace
} // namespace eng::test

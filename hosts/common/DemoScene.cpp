/*
 * Builds the demo's one layer and answers the engine's events on it. scene() wraps a new layer in
 * a scene, and init() fills it with child nodes, keeping plain pointers to those needed later, so
 * the handlers rely on init() having run. The button leads back to scene() with the same host,
 * which makes each replay a new layer with newly drawn stars. The paused state stays in the engine
 * and is only read here to show the label.
 */
#include "hosts/common/DemoScene.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Notifications.h"

namespace chores::host {

namespace {

constexpr const char* kForegroundEvent = "event_come_to_foreground";
constexpr const char* kFont = "Cheeseburger";

// One row per star: its image and how it moves.
struct StarRow {
    const char* image;
    double driftSeconds; // one way
    float spinDegreesPerSecond;
};
constexpr StarRow kStars[DemoScene::kStarCount] = {
    {"demo_star.png", 1.5, 90.f},
    {"demo_star.png", 2.0, -60.f},
    {"demo_star.png", 1.2, 120.f},
};

// A whole number in [lo, lo + span) from the engine's random source, so a
// seeded run places the stars the same way every time.
float randomIn(float lo, unsigned span) {
    // With lo 160 and span 704 the remainder is 0 to 703, so the result is 160 to 863. A span of 0
    // must not be passed: the remainder would be undefined.
    return lo + static_cast<float>(eng::Engine::get().random().next() % span);
}

} // namespace

eng::Scene* DemoScene::scene(std::shared_ptr<HostCalls> host) {
    eng::Scene* s = eng::Scene::create();
    auto* layer = new DemoScene();
    layer->host_ = std::move(host);
    // If init() fails the layer is released at once, and the caller gets a scene without a layer,
    // not null.
    if (layer->init()) {
        layer->autorelease();
        s->addChild(layer);
    } else {
        layer->release();
    }
    return s;
}

bool DemoScene::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setBackKeyEnabled(true);

    eng::Sprite* bg = eng::Sprite::create("demo_background.png");
    bg->setPosition(512, 384);
    addChild(bg, -1);

    eng::Label* title = eng::Label::create("Supermarket Chores", kFont, 56);
    title->setPosition(512, 680);
    title->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.6, 1.1f), eng::ScaleTo::create(0.6, 1.f)})));
    addChild(title, 1);

    for (const StarRow& row : kStars) {
        eng::Sprite* star = eng::Sprite::create(row.image);
        // Two statements: the order of a call's arguments is the compiler's
        // choice, and GCC and clang draw them in opposite orders.
        const float x = randomIn(160, 704);
        const float y = randomIn(420, 180);
        star->setPosition(x, y);
        // The two moves cancel out, so repeating them never carries a star away: the first one
        // goes 120 points right in 1.5 s and is back at 3 s.
        star->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::MoveBy::create(row.driftSeconds, {120, 0}),
                                   eng::MoveBy::create(row.driftSeconds, {-120, 0})})));
        // A separate action, so the spin keeps its own period beside the drift; over 1 second the
        // angle equals the row's degrees per second.
        star->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0, row.spinDegreesPerSecond)));
        addChild(star);
    }

    play_ = eng::MenuItemImage::create("demo_button.png", "demo_button_down.png", {},
                                       [this](eng::MenuItem*) { play(); });
    // Without the art pack the button still needs an area to tap.
    if (play_->contentSize() == eng::Size{}) play_->setContentSize({kButtonW, kButtonH});
    play_->setPosition(kButtonX, kButtonY);
    eng::Menu* menu = eng::Menu::create({play_});
    // With the menu at the origin, the button's own position is also its position in the layer.
    menu->setPosition(0, 0);
    addChild(menu, 2);

    marker_ = eng::Sprite::create("demo_finger.png");
    marker_->setVisible(false);
    addChild(marker_, 3);

    pausedLabel_ = eng::Label::create("Paused", kFont, 72);
    pausedLabel_->setPosition(512, 384);
    addChild(pausedLabel_, 4);
    // The engine may already be paused when a screen is built, so the label's first state is read
    // from it too.
    showPaused();
    return true;
}

void DemoScene::onEnter() {
    Layer::onEnter();
    // Registered under this layer's address, which onExit() uses to remove it; the two must stay
    // paired.
    eng::Engine::get().notifications().add(kForegroundEvent, this,
                                           [] { eng::log("demo: drawing surface restored"); });
}

void DemoScene::onExit() {
    eng::Engine::get().notifications().remove(this);
    Layer::onExit();
}

void DemoScene::play() {
    eng::Engine& e = eng::Engine::get();
    e.audio().playEffect("button.m4a");
    // The result is ignored: the screen restarts whether or not the host has the method.
    if (host_) host_->callStatic(kHostClass, "displayInterstitial", "()V");
    // A fresh copy of the screen, from the next frame on.
    e.replaceScene(scene(host_));
}

void DemoScene::backKeyPressed() {
    eng::Engine& e = eng::Engine::get();
    if (e.isPaused())
        e.resume();
    else
        e.pause();
    // Must follow the toggle, since it reads the state just set.
    showPaused();
}

void DemoScene::showPaused() {
    pausedLabel_->setVisible(eng::Engine::get().isPaused());
}

void DemoScene::placeMarker(const eng::TouchSet& touches) {
    // front() needs at least one touch; with several, only the first moves the marker.
    if (touches.empty()) return;
    marker_->setPosition(touches.front()->location());
    marker_->setVisible(true);
}

void DemoScene::touchesBegan(const eng::TouchSet& touches) {
    placeMarker(touches);
}
void DemoScene::touchesMoved(const eng::TouchSet& touches) {
    placeMarker(touches);
}
void DemoScene::touchesEnded(const eng::TouchSet& touches) {
    (void)touches;
    marker_->setVisible(false);
}
void DemoScene::touchesCancelled(const eng::TouchSet& touches) {
    (void)touches;
    marker_->setVisible(false);
}

} // namespace chores::host

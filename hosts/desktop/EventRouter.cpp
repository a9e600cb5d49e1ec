/*
 * Routes SDL events from the player's loop into the engine and the game entry, and notes them in
 * the recorder when there is one. Input flows from handle through a coordinate conversion into
 * touch, which sends it to the engine and remembers where it was. Window and app events change
 * three flags instead, and updateBackground turns those into a single background state. Entering
 * that state cancels the touches still down, so the mouse flag, the finger table and the last
 * positions have to stay in step with what the engine was told.
 */
#include "hosts/desktop/EventRouter.h"

#include "engine/platform/Engine.h"
#include "hosts/common/GameEntry.h"

#include <SDL.h>

namespace chores::desktop {

using Touch = SessionRecorder::Touch;

// The window is taken to be as large as the frame until setWindowSize is called, so mouse
// positions map one to one at first. The engine and the entry are held by reference and must
// outlive the router.
EventRouter::EventRouter(eng::Engine& engine, host::GameEntry& entry, int frameW, int frameH,
                         SessionRecorder* recorder)
    : engine_(engine), entry_(entry), recorder_(recorder), frameW_(frameW), frameH_(frameH), windowW_(frameW),
      windowH_(frameH) {}

void EventRouter::setWindowSize(int w, int h) {
    // A zero or negative size is ignored and the last good one kept, since fromWindow divides by
    // these.
    if (w > 0 && h > 0) {
        windowW_ = w;
        windowH_ = h;
    }
}

std::uint64_t EventRouter::frame() const {
    return engine_.frameCount();
}

// With a frame 1280 wide in a window 640 wide, x = 320 becomes 320 * 1280 / 640 = 640.
eng::Vec2 EventRouter::fromWindow(int x, int y) const {
    return {static_cast<float>(x) * static_cast<float>(frameW_) / static_cast<float>(windowW_),
            static_cast<float>(y) * static_cast<float>(frameH_) / static_cast<float>(windowH_)};
}

eng::Vec2 EventRouter::fromFinger(float x, float y) const {
    // SDL gives fingers as fractions of the window.
    return {x * static_cast<float>(frameW_), y * static_cast<float>(frameH_)};
}

void EventRouter::touch(Touch kind, int id, eng::Vec2 view) {
    const eng::Vec2 world = engine_.convertToGL(view);
    // What the runner will send for this world point.
    const eng::Vec2 v = engine_.convertToUI(world);
    switch (kind) {
    case Touch::Down:
        engine_.touchDown(id, v.x, v.y);
        break;
    case Touch::Move:
        engine_.touchMove(id, v.x, v.y);
        break;
    case Touch::Up:
        engine_.touchUp(id, v.x, v.y);
        break;
    case Touch::Cancel:
        engine_.touchCancel(id, v.x, v.y);
        break;
    }
    // Ids 0 to 9 fit: the mouse and nine fingers. The view point is kept rather than v, because
    // cancelTouches passes it through touch again, which does the round trip itself.
    if (id >= 0 && static_cast<std::size_t>(id) < lastAt_.size())
        lastAt_[static_cast<std::size_t>(id)] = view;
    if (recorder_) recorder_->touch(frame(), kind, id, world);
}

void EventRouter::cancelTouches() {
    if (mouseDown_) {
        touch(Touch::Cancel, 0, mouseAt_);
        mouseDown_ = false;
    }
    // touch leaves the finger table alone, so walking it here is sound; it is emptied only
    // afterwards. A finger still held then has no id, and its later motion and lift are dropped.
    for (const auto& [finger, id] : fingers_.down())
        touch(Touch::Cancel, id, lastAt_[static_cast<std::size_t>(id)]);
    fingers_.clear();
}

void EventRouter::updateBackground() {
    // The reasons overlap, so they are kept apart: after a minimise that also lost the focus, a
    // restore alone leaves unfocused_ set, and the game stays in the background until the focus
    // returns.
    const bool away = minimised_ || unfocused_ || suspended_;
    // Only a change goes further, so a second reason to be away does not send enterBackground
    // twice.
    if (away == background_) return;
    background_ = away;
    if (away) {
        // Nobody may keep tracking a finger across the break.
        cancelTouches();
        entry_.enterBackground();
        if (recorder_) recorder_->background(frame());
    } else {
        entry_.enterForeground();
        if (recorder_) recorder_->foreground(frame());
    }
}

void EventRouter::windowEvent(const SDL_Event& e, Outcome& out) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        out = Outcome::Redraw;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        unfocused_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        unfocused_ = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        setWindowSize(e.window.data1, e.window.data2);
        out = Outcome::Redraw;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        out = Outcome::Redraw;
        break;
    default:
        break;
    }
    updateBackground();
}

EventRouter::Outcome EventRouter::handle(const SDL_Event& e) {
    Outcome out = Outcome::Nothing;
    switch (e.type) {
    case SDL_QUIT:
        return Outcome::Quit;
    case SDL_WINDOWEVENT:
        windowEvent(e, out);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        suspended_ = true;
        updateBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        suspended_ = false;
        updateBackground();
        break;
    // The game gets the frame size it started with, not the window's present one, so the scaling
    // of touches still holds.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The surface was re-created under us: the game restores graphics.
        entry_.nativeStart(frameW_, frameH_);
        if (recorder_) recorder_->surface(frame());
        out = Outcome::Redraw;
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
            e.key.keysym.sym == SDLK_AC_BACK) {
            engine_.backKey();
            if (recorder_) recorder_->back(frame());
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch-made mouse events are off by hint; any that slip through
        // are the fingers' own and already handled.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || background_) break;
        // A second press while the button counts as down is dropped, so touch 0 never gets two
        // downs in a row.
        if (mouseDown_) break;
        mouseDown_ = true;
        mouseAt_ = fromWindow(e.button.x, e.button.y);
        touch(Touch::Down, 0, mouseAt_);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        mouseAt_ = fromWindow(e.motion.x, e.motion.y);
        touch(Touch::Move, 0, mouseAt_);
        break;
    case SDL_MOUSEBUTTONUP:
        // A press refused in the background left mouseDown_ false, so its release is dropped here
        // too.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        mouseAt_ = fromWindow(e.button.x, e.button.y);
        touch(Touch::Up, 0, mouseAt_);
        break;
    case SDL_FINGERDOWN: {
        if (background_) break;
        const int id = fingers_.press({e.tfinger.touchId, e.tfinger.fingerId});
        // With nine fingers down a tenth gets -1 and is ignored; find and lift return -1 for it as
        // well, so the engine never hears of it.
        if (id >= 0) touch(Touch::Down, id, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        const int id = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (id >= 0) touch(Touch::Move, id, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        const int id = fingers_.lift({e.tfinger.touchId, e.tfinger.fingerId});
        if (id >= 0) touch(Touch::Up, id, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
    }
    default:
        break;
    }
    return out;
}

} // namespace chores::desktop

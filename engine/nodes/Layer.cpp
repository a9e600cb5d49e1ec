/*
 * Keeps a layer registered with the touch and back-key dispatchers only while it is running with
 * that input switched on. The setters record the wish and act at once on a running layer;
 * otherwise onEnter() picks it up later. touchRegistered_ is set by the callers of
 * registerWithTouchDispatcher(), so an override only has to add itself.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Make.h"
#include "engine/platform/Engine.h"

namespace eng {

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
    auto* l = make<Layer>();
    l->init();
    return l;
}

bool Layer::init() {
    if (Engine::exists()) setContentSize(Engine::get().winSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    auto& d = Engine::get().touchDispatcher();
    if (mode_ == TouchMode::AllAtOnce)
        d.addMulti(this, priority_);
    else
        d.addTargeted(this, priority_, swallows_);
}

void Layer::unregisterFromTouchDispatcher() {
    if (!touchRegistered_ || !Engine::exists()) return;
    // Only the kind it went in as: the mode may have changed since, and a
    // subclass may register as targeted whatever the mode says.
    auto& d = Engine::get().touchDispatcher();
    // A layer converts to both handler types, so passing plain this to the overloaded calls would
    // be ambiguous.
    auto* targeted = static_cast<TargetedTouchHandler*>(this);
    auto* multi = static_cast<MultiTouchHandler*>(this);
    if (d.isRegistered(targeted)) d.remove(targeted);
    if (d.isRegistered(multi)) d.remove(multi);
    touchRegistered_ = false;
}

// Mode, priority and swallowing are handed over when the layer is added, so a change needs a
// remove and a new add. This also makes the layer the latest among equal priorities, hence the
// first asked.
void Layer::reRegister() {
    if (!isRunning() || !touchEnabled_) return;
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
    touchRegistered_ = true;
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!isRunning() || !Engine::exists()) return;
    if (on) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode m) {
    if (mode_ == m) return;
    mode_ = m;
    reRegister();
}

void Layer::setTouchPriority(int p) {
    if (priority_ == p) return;
    priority_ = p;
    reRegister();
}

void Layer::setSwallowsTouches(bool s) {
    if (swallows_ == s) return;
    swallows_ = s;
    reRegister();
}

void Layer::setBackKeyEnabled(bool on) {
    if (backKeyEnabled_ == on) return;
    backKeyEnabled_ = on;
    if (!isRunning() || !Engine::exists()) return;
    if (on)
        Engine::get().backKeyDispatcher().add(this);
    else
        Engine::get().backKeyDispatcher().remove(this);
}

// Registers before the children enter: a child layer of equal priority then registers later and is
// asked before its parent.
void Layer::onEnter() {
    if (Engine::exists()) {
        if (touchEnabled_ && !touchRegistered_) {
            registerWithTouchDispatcher();
            touchRegistered_ = true;
        }
        if (backKeyEnabled_) Engine::get().backKeyDispatcher().add(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (Engine::exists()) {
        unregisterFromTouchDispatcher();
        if (backKeyEnabled_) Engine::get().backKeyDispatcher().remove(this);
    }
    Node::onExit();
}

} // namespace eng

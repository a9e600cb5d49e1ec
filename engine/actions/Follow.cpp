#include "engine/actions/Follow.h"

#include "engine/core/Make.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Engine.h"

namespace eng {

Follow::Follow(Node* followed, bool horizontalOnly) : followed_(followed), horizontalOnly_(horizontalOnly) {}

Follow* Follow::create(Node* followed, bool horizontalOnly) {
    return make<Follow>(followed, horizontalOnly);
}

double Follow::step(double dt) {
    (void)dt;
    if (!target_ || isDone() || !Engine::exists()) return 0;
    const Size win = Engine::get().winSize();
    const Vec2 p = followed_->position();
    const float y = horizontalOnly_ ? target_->y() : win.height / 2 - p.y;
    target_->setPosition(win.width / 2 - p.x, y);
    return 0;
}

// Our reference is the only one left: without us the node would be gone.
bool Follow::isDone() const {
    return !followed_ || followed_->refCount() <= 1;
}

void Follow::stop() {
    // Let go through the pool: stop() runs inside the action pass, where
    // nothing is freed.
    if (Node* n = followed_.get()) {
        n->retain();
        n->autorelease();
    }
    followed_.reset();
    Action::stop();
}

Follow* Follow::clone() const {
    return create(followed_.get(), horizontalOnly_);
}

} // namespace eng

/*
 * Converts the stored view positions on each call through the Engine, or returns them unchanged
 * when no Engine exists.
 */
#include "engine/input/Touch.h"

#include "engine/platform/Engine.h"

namespace eng {

namespace {
Vec2 toWorld(Vec2 v) {
    return Engine::exists() ? Engine::get().convertToGL(v) : v;
}
} // namespace

Vec2 Touch::location() const {
    return toWorld(view_);
}
Vec2 Touch::previousLocation() const {
    return toWorld(prev_);
}
Vec2 Touch::startLocation() const {
    return toWorld(start_);
}

} // namespace eng

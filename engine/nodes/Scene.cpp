/*
 * Sizes a new scene to the engine's window; with no engine yet, init still succeeds and leaves the
 * size alone.
 */
#include "engine/nodes/Scene.h"

#include "engine/core/Make.h"
#include "engine/platform/Engine.h"

namespace eng {

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
    auto* s = make<Scene>();
    s->init();
    return s;
}

bool Scene::init() {
    if (Engine::exists()) setContentSize(Engine::get().winSize());
    return true;
}

} // namespace eng

#pragma once
// The one way every screen is made: each screen's static scene() is
// makeScene<ItsLayer>().
//   1. an empty scene;
//   2. the layer, value-initialised (every field starts at zero);
//   3. its initialiser; on success the layer goes to the engine's reference
//      counting and into the scene at the default z-order and tag; on
//      failure it is destroyed and the scene stays empty.
#include "engine/nodes/Scene.h"

namespace chores {

using SceneFactory = eng::Scene* (*)();

template <class L> eng::Scene* makeScene() {
    eng::Scene* scene = eng::Scene::create();
    L* layer = new L();
    if (layer->init()) {
        layer->autorelease();
        scene->addChild(layer);
    } else {
        layer->release(); // the only reference: this destroys it
    }
    return scene;
}

} // namespace chores

#pragma once
// Actions the game starts on nodes that may not have been made (a panel or
// list the level has not drawn yet): a null node is left alone.
#include "engine/actions/ScaleTo.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

namespace chores {

inline void scaleTo(eng::Node* n, double seconds, float s) {
    if (n) n->runAction(eng::ScaleTo::create(seconds, s));
}

inline void scaleTo(eng::Node* n, double seconds, eng::Vec2 s) {
    if (n) n->runAction(eng::ScaleTo::create(seconds, s.x, s.y));
}

} // namespace chores

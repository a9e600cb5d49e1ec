#pragma once
// The scene graph as one line of compact JSON:
//   {"frame":N,"scene":CLASS,"paused":B,"root":NODE}
//   NODE = {"kind":K,["class":C,]["image":F,]["text":T,]"tag":N,"z":N,
//           "pos":[x,y],"world":[x,y],"box":[x,y,w,h],"anchor":[x,y],
//           "size":[w,h],"scale":[sx,sy],"rotation":R,"visible":B,
//           "opacity":N,"color":[r,g,b],"flipX":B,"actions":N,
//           ["touch":B,]["enabled":B,]"children":[NODE...]}
// "class" only for game classes, "image" for sprites and image items (the
// shown image), "text" for labels, "touch" for layers (menus included),
// "enabled" for menus and items. "world" is the node's position in world
// points and "box" its world-space bounding box. Children in drawing order.
// "root" is null before the first scene has started.
#include <string>

namespace eng {
class Engine;
class Node;
} // namespace eng

namespace chores::sim {

// The whole dump of the running scene, without a trailing newline.
std::string dumpScene(eng::Engine& engine);
// One NODE object with its subtree.
std::string dumpNode(const eng::Node* node);

} // namespace chores::sim

#pragma once
// The scene graph as one line of compact JSON:
//   {"frame":N,"scene":CLASS,"paused":B,"root":NODE}
//   NODE = {"kind":K,["class":C,]["image":F,]["text":T,]"tag":N,"z":N,
//           "pos":[x,y],"world":[x,y],"box":[x,y,w,h],"anchor":[x,y],
//           "size":[w,h],"scale":[sx,sy],"rotation":R,"visible":B,
//           "opacity":N,"color":[r,g,b],"flipX":B,"actions":N,
//           ["touch":B,]["enabled":B,]
//           ["font":F,"fontSize":S,]
//           ["file":F,"duration":D,"active":B,"particles":N,]
//           ["fade":S,"minSeg":P,"stroke":P,"image":F,]
//           ["timers":[TIMER...],]["state":{NAME:VALUE...},]
//           "children":[NODE...]}
//   TIMER = {"name":N,"interval":S,"repeat":R,"due":S}
// "class" only for game classes, "image" for sprites and image items (the
// shown image), "text" for labels, "touch" for layers (menus included),
// "enabled" for menus and items. "world" is the node's position in world
// points and "box" its world-space bounding box. Children in drawing order.
// "root" is null before the first scene has started.
//
// Labels add their font and size; particle emitters the file they were made
// from ("" when made from a definition), the emission time in seconds
// (negative: forever), whether they still emit and their live particles;
// motion streaks the fade time in seconds, the minimum segment and stroke
// width in points and the ribbon image. "timers" only on a node with timers
// scheduled on it, in the order they were first scheduled: the method the
// timer runs as the game names it (null for one it does not name), seconds
// between firings, firings left after the next one (-1: no end) and seconds
// until the next. "state" only on game classes that describe their state:
// each counter and flag under its name in the code, a number or an array of
// numbers.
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

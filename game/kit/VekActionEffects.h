#pragma once
// Ready-made movements for any node, run at once by VekEntryAction. With
// (x, y) the node's position at the call, W x H the win size and U the
// uniform design scale (durations and delays in seconds):
//
//   MoveInFrom*    jump one screen off (at once, before the delay), then
//                  delay + back-out move home (FromRight: bounce-out)
//   MoveOutTo*     delay + back-in move one screen off
//   PopIn          delay + scale to 0.8U + scale to U      (2 durations)
//   Shake          stops the node's actions; delay + 16 moves of 0.03 s
//                  around (x, y), ending on it; duration unused (0.48 s)
//   Jelly          5 scale steps (1.2U,U) (U,1.2U) (1.2U,U) (U,1.2U) (U);
//                  delay unused (5 durations)
//
// Only Shake stops what the node was doing; the others add to it. PopIn and
// Jelly end at U whatever the node's scale was. Any other number does nothing.
#include "game/kit/ActionEffects.h"

namespace eng {
class Node;
}

namespace chores {

class VekActionEffects {
  public:
    VekActionEffects() = delete;

    static void VekEntryAction(eng::Node* node, float duration, float delay, ActionEffects effect);
    static void VekEntryAction(eng::Node* node, float duration, ActionEffects effect) {
        VekEntryAction(node, duration, 0.f, effect);
    }
    static void VekEntryAction(eng::Node* node, ActionEffects effect) {
        VekEntryAction(node, 0.f, 0.f, effect);
    }
};

} // namespace chores

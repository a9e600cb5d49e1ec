#pragma once
// The kit's fixed vocabulary of ready-made movements (see VekActionEffects).
// Numbered 0..10; the screens use only Jelly.

namespace chores {

enum class ActionEffects : int {
    MoveInFromTop = 0,
    MoveInFromBottom = 1,
    MoveInFromLeft = 2,
    MoveInFromRight = 3,
    MoveOutToTop = 4,
    MoveOutToBottom = 5,
    MoveOutToLeft = 6,
    MoveOutToRight = 7,
    PopIn = 8,
    Shake = 9,
    Jelly = 10,
};

} // namespace chores

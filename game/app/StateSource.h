#pragma once
// A game class that lets its play state be read: describeState writes every
// counter and flag its rules read into the writer, in a fixed order, and
// changes nothing. A host finds it on any node by a cross-cast
// (dynamic_cast<const StateSource*>), without knowing the class.
#include "game/app/StateWriter.h"

namespace chores {

class StateSource {
  public:
    virtual ~StateSource() = default;
    virtual void describeState(StateWriter& w) const = 0;
};

} // namespace chores

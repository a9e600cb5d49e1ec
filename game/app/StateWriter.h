#pragma once
// Where a game class writes the counters and flags its rules read, one named
// value at a time, for whoever wants to look without touching: the runner's
// scene dump, and tests. Names are the fields' names in the code; values are
// written as they stand (the game's own "set" values such as 1000 included).
// Arrays are written whole, element 0 of a 1-based array too, so an index
// means what it means in the code.
#include <cstddef>
#include <span>
#include <string_view>

namespace chores {

class StateWriter {
  public:
    virtual ~StateWriter() = default;
    virtual void field(std::string_view name, int value) = 0;
    virtual void field(std::string_view name, float value) = 0;
    virtual void field(std::string_view name, std::span<const int> values) = 0;
};

// One row of a class's table of int fields: the field under its name in the
// code. A describeState writes its table with writeFields, then the few
// fields of other types one by one.
template <class L> struct IntField {
    const char* name;
    int L::*field;
};

template <class L, std::size_t N>
void writeFields(StateWriter& w, const L& from, const IntField<L> (&rows)[N]) {
    for (const IntField<L>& r : rows) w.field(r.name, from.*r.field);
}

} // namespace chores

#pragma once
// A list of reference-counted objects; it holds one reference to each.
#include "engine/core/Make.h"
#include "engine/core/Ref.h"
#include "game/kit/UpToNull.h"

#include <concepts>
#include <cstddef>
#include <vector>

namespace chores {

class VekArray : public eng::Ref {
  public:
    // An empty list (autoreleased), to fill with addObject.
    static VekArray* create();
    // The objects in order up to the first null; null when `first` is null.
    template <class... More>
    requires(std::convertible_to<More, eng::Ref*>&&...) static VekArray* setObjects(eng::Ref* first,
                                                                                    More... more) {
        if (!first) return nullptr;
        VekArray* a = create();
        for (eng::Ref* r : upToFirstNull<eng::Ref>(first, more...)) a->addObject(r);
        return a;
    }

    // The engine array's append.
    void addObject(eng::Ref* object);
    void setObject(eng::Ref* object) { addObject(object); }
    std::size_t fetchObjectCount() const { return objects_.size(); }
    // Null for an index past the end.
    eng::Ref* fetchObject(std::size_t index) const;

  protected:
    friend struct eng::Maker;
    VekArray() = default;

  private:
    std::vector<eng::RefPtr<eng::Ref>> objects_;
};

} // namespace chores

/*
 * Appends objects and reads them back by index; a null is skipped on adding, so it takes no index.
 */
#include "game/kit/VekArray.h"

namespace chores {

VekArray* VekArray::create() {
    return eng::make<VekArray>();
}

void VekArray::addObject(eng::Ref* object) {
    if (object) objects_.emplace_back(object);
}

eng::Ref* VekArray::fetchObject(std::size_t index) const {
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

} // namespace chores

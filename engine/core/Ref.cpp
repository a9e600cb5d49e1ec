/*
 * Deletes objects at their last release and keeps the pending releases in one shared pool. An
 * object queued twice is released twice, so each autorelease needs its own reference.
 */
#include "engine/core/Ref.h"

#include <cassert>
#include <vector>

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> p = [] {
        std::vector<Ref*> v;
        v.reserve(1024);
        return v;
    }();
    return p;
}
} // namespace

void Ref::release() {
    assert(refs_ > 0 && "released more often than retained");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* r) {
    pool().push_back(r);
}

void AutoreleasePool::drain() {
    auto& p = pool();
    // Index loop: a destructor may autorelease more objects.
    for (std::size_t i = 0; i < p.size(); ++i) p[i]->release();
    // Cleared only after the walk, so pending() still counts released entries until then.
    p.clear();
}

std::size_t AutoreleasePool::pending() {
    return pool().size();
}

} // namespace eng

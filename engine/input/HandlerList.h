#pragma once
// The one rule for input handlers added or removed while their list is being
// walked (a touch or a back-key dispatch):
//  - a handler removed during the pass is marked dead (its handler pointer
//    cleared) and skipped for the rest of that pass;
//  - a handler added during the pass waits beside the list and is first
//    asked in the next pass;
//  - outside a pass both take effect at once.
// Owners of removed entries are let go when the pass is over, so nothing is
// freed in the middle of a dispatch. `Entry` is the dispatcher's own record
// with `h` (the handler; null once removed) and `owner` (retained while the
// entry is listed).
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace eng {

template <class Handler, class Entry> class HandlerList {
  public:
    HandlerList() {
        live_.reserve(32);
        added_.reserve(8);
    }
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList() { clear(); }

    // Listed now, or from the next pass; a removed handler is not.
    bool contains(const Handler* h) const { return h && (find(live_, h) || find(added_, h)); }
    std::size_t size() const { return countLive(live_) + countLive(added_); }

    // Lists `e`; false (and nothing changed) when `e.h` is listed already.
    bool add(Entry e) {
        if (contains(e.h)) return false;
        e.owner->retain();
        (walking_ ? added_ : live_).push_back(std::move(e));
        return true;
    }
    // False (and nothing changed) when `h` is not listed.
    bool remove(const Handler* h) {
        Entry* e = h ? find(live_, h) : nullptr;
        if (!e && h) e = find(added_, h);
        if (!e) return false;
        e->h = nullptr;
        if (!walking_) sweep();
        return true;
    }

    // During a pass the entries stay where they are; skip those whose `h`
    // is null.
    bool walking() const { return walking_; }
    void beginPass() { walking_ = true; }
    // Drops the dead and lists the added; true when handlers were added.
    bool endPass() {
        walking_ = false;
        const bool grew = !added_.empty();
        for (Entry& e : added_) live_.push_back(std::move(e));
        added_.clear();
        sweep();
        return grew;
    }
    std::vector<Entry>& entries() { return live_; }

    void clear() {
        std::vector<Entry> gone;
        gone.swap(live_);
        for (Entry& e : added_) gone.push_back(std::move(e));
        added_.clear();
        for (Entry& e : gone) e.owner->release();
    }

  private:
    template <class V> static auto find(V& v, const Handler* h) -> decltype(v.data()) {
        auto it = std::find_if(v.begin(), v.end(), [h](const Entry& e) { return e.h == h; });
        return it == v.end() ? nullptr : &*it;
    }
    static std::size_t countLive(const std::vector<Entry>& v) {
        return static_cast<std::size_t>(
            std::count_if(v.begin(), v.end(), [](const Entry& e) { return e.h; }));
    }
    // Owners are released once the list is whole again: a release may
    // destroy a node whose destructor adds or removes handlers.
    void sweep() {
        std::vector<Ref*> gone;
        std::erase_if(live_, [&gone](const Entry& e) {
            if (e.h) return false;
            gone.push_back(e.owner);
            return true;
        });
        for (Ref* o : gone) o->release();
    }

    std::vector<Entry> live_;
    std::vector<Entry> added_;
    bool walking_ = false;
};

} // namespace eng

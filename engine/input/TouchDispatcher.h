#pragma once
// Routes touch events. Targeted (single-touch) handlers are asked before
// multi-touch ones; lower priority numbers first; among equal priorities the
// latest registered first. A claimed touch's moves and end go to its
// claimer; a swallowing handler that claims a touch hides it from every
// handler after it. Handlers added or removed during a dispatch follow
// HandlerList's rule: a removed one is not asked again in that dispatch, an
// added one is first asked in the next.
//
// Misuse (a null handler or owner, registering twice, removing a handler
// that is not registered, dispatching from inside a dispatch) is refused
// with one line in the log; the dispatcher stays as it was.
#include "engine/input/HandlerList.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <vector>

namespace eng {

class TouchDispatcher {
  public:
    TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    ~TouchDispatcher();

    void addTargeted(TargetedTouchHandler* h, int priority, bool swallows);
    void addMulti(MultiTouchHandler* h, int priority);
    void remove(TargetedTouchHandler* h);
    void remove(MultiTouchHandler* h);
    // True from the add on, false from the remove on, during a dispatch too.
    bool isRegistered(const TargetedTouchHandler* h) const { return targeted_.contains(h); }
    bool isRegistered(const MultiTouchHandler* h) const { return multi_.contains(h); }
    std::size_t handlerCount() const { return targeted_.size() + multi_.size(); }

    void dispatch(TouchPhase phase, const TouchSet& touches);
    // The touch is gone for good: no handler may still count it as claimed.
    void forget(const Touch* t);
    bool dispatching() const { return targeted_.walking(); }
    void clear();

  private:
    struct Targeted {
        TargetedTouchHandler* h;
        Ref* owner;
        int priority;
        std::uint64_t seq;
        bool swallows;
        std::vector<Touch*> claimed;
    };
    struct Multi {
        MultiTouchHandler* h;
        Ref* owner;
        int priority;
        std::uint64_t seq;
    };
    void sort();
    void deliverTargeted(TouchPhase phase);
    void deliverMulti(TouchPhase phase);

    HandlerList<TargetedTouchHandler, Targeted> targeted_;
    HandlerList<MultiTouchHandler, Multi> multi_;
    TouchSet scratch_;
    std::uint64_t seq_ = 0;
};

// Back-key listeners, asked in registration order. Handlers added or removed
// while the key is dispatched follow HandlerList's rule, as touch handlers do.
class BackKeyHandler {
  public:
    virtual ~BackKeyHandler() = default;
    virtual void backKeyPressed() = 0;
    virtual Ref* backKeyOwner() = 0;
};

class BackKeyDispatcher {
  public:
    void add(BackKeyHandler* h);
    void remove(BackKeyHandler* h);
    bool isRegistered(const BackKeyHandler* h) const { return entries_.contains(h); }
    std::size_t handlerCount() const { return entries_.size(); }
    void dispatch();
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        BackKeyHandler* h;
        Ref* owner;
    };
    HandlerList<BackKeyHandler, Entry> entries_;
};

} // namespace eng

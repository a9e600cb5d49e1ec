#pragma once
// Routes touch events. Targeted (single-touch) handlers are asked before
// multi-touch ones; lower priority numbers first; among equal priorities the
// latest registered first. A claimed touch's moves and end go to its
// claimer; a swallowing handler that claims a touch hides it from every
// handler after it. Registering or removing handlers during a dispatch is
// safe and takes effect when the dispatch is over.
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
    bool isRegistered(const TargetedTouchHandler* h) const;
    bool isRegistered(const MultiTouchHandler* h) const;
    std::size_t handlerCount() const { return targeted_.size() + multi_.size(); }

    void dispatch(TouchPhase phase, const TouchSet& touches);
    // The touch is gone for good: no handler may still count it as claimed.
    void forget(const Touch* t);
    bool dispatching() const { return locked_; }
    void clear();

  private:
    struct Targeted {
        TargetedTouchHandler* h;
        Ref* owner;
        int priority;
        std::uint64_t seq;
        bool swallows;
        bool alive;
        std::vector<Touch*> claimed;
    };
    struct Multi {
        MultiTouchHandler* h;
        Ref* owner;
        int priority;
        std::uint64_t seq;
        bool alive;
    };
    struct Pending {
        TargetedTouchHandler* t = nullptr;
        MultiTouchHandler* m = nullptr;
        int priority = 0;
        bool swallows = false;
        bool add = false;
    };
    void apply(const Pending& p);
    void sort();

    std::vector<Targeted> targeted_;
    std::vector<Multi> multi_;
    std::vector<Pending> pending_;
    TouchSet scratch_;
    std::uint64_t seq_ = 0;
    bool locked_ = false;
};

// Back-key listeners, asked in registration order.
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
    bool isRegistered(const BackKeyHandler* h) const;
    void dispatch();
    void clear();

  private:
    struct Entry {
        BackKeyHandler* h;
        Ref* owner;
        bool alive;
    };
    std::vector<Entry> entries_;
    bool locked_ = false;
};

} // namespace eng

#pragma once
// Base classes of the action system.
//
// An action is started on a target and then stepped with the frame's time.
// step() returns the part of dt it did not use, so a sequence hands the rest
// of a frame to its next step and no frame's time is lost or counted twice.
// Interval actions map elapsed time to progress t in [0, 1] and call
// update(t); easing wrappers call update() with a reshaped t, which may leave
// [0, 1] for overshooting curves.
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>

namespace eng {

class ActionManager;
class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // The addresses an action and the actions inside it take, as one range.
    // The manager reads it in ahead of the step, so the parts of a running
    // action arrive from memory together instead of one after another as
    // the step reaches each (after a frame's drawing has pushed them out of
    // the cache, that wait is most of the time the actions take). Only a
    // hint: the range may hold other data or miss the odd part.
    struct Footprint {
        const char* lo = nullptr;
        const char* hi = nullptr;
        void add(const void* p, std::size_t bytes) {
            const char* b = static_cast<const char*>(p);
            if (!lo || b < lo) lo = b;
            if (!hi || b + bytes > hi) hi = b + bytes;
        }
    };

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the unused remainder (0 unless done).
    virtual double step(double dt) = 0;
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;
    // Called by the action manager when the action is removed, done or not.
    virtual void stop() { target_ = nullptr; }
    // A fresh, unstarted copy (used by repeats and by callers that reuse one).
    virtual Action* clone() const = 0;
    // Adds the memory this action steps through each frame; actions that
    // hold others add theirs too.
    virtual void addFootprint(Footprint& f) const;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

  protected:
    // The fields every step reads come first and the whole base is kept to
    // half a cache line: a screen's running actions are mostly small trees
    // stepped every frame, and their size is what a frame reads from memory.
    int tag_ = kInvalidTag;
    Node* target_ = nullptr;

  private:
    friend class ActionManager;
    static constexpr std::uint32_t kNotRunning = ~std::uint32_t{0};
    // While the action runs, its entry in the manager running it (which
    // also links it to the other actions of its target); kNotRunning
    // otherwise. Kept here so finding, adding and removing a running action
    // never searches the others.
    std::uint32_t entry_ = kNotRunning;
};

// An action with a known duration (seconds); 0 for instant ones.
class FiniteTimeAction : public Action {
  public:
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d < 0 ? 0 : d; }
    // Final, so the actions that hold others ask it without a virtual call;
    // one that never ends (a repeat forever) just never sets done_.
    bool isDone() const final { return done_; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    bool done_ = false; // first, so it fills the space left after Action's fields
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double elapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

  protected:
    explicit ActionInterval(double d = 0) { setDuration(d); }
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    // Runs update(1) and hands back the whole dt.
    double step(double dt) override;
    ActionInstant* clone() const override = 0;
};

} // namespace eng

#pragma once
// Timers and per-frame updates, per target node.
//
// Rules the game relies on:
//  - time is given, never read: update(dt) advances every unpaused timer by dt;
//  - a timer or update registered during a frame first counts time in the next
//    frame, so "after 3 s" means exactly 180 frames after the frame it was set;
//  - timers due in the same frame fire in the order they were first scheduled;
//  - a one-shot timer is unlinked before its callback runs, so a callback may
//    unschedule or destroy anything, itself included;
//  - scheduling a method that is already scheduled only changes its interval;
//  - a paused target (not in the running scene, or paused by hand) keeps its
//    timers but they do not advance.
// Times are seconds; comparisons allow 1e-6 s so that sums of 1/60 land on
// the frame they name.
//
// Costs, n timers or updates in all and k timers on the target asked about:
// scheduling, unscheduling and asking about a timer O(k), all of a target's
// O(k), an update O(log p) for p priorities in use; a frame O(n). Nothing
// ever searches the other targets' entries.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

class Node;
class ActionManager;

using Selector = void (Node::*)(float);
using VoidSelector = void (Node::*)();
using FreeFunction = void (*)();

// Identity of a scheduled callback on one target.
struct TimerKey {
    std::variant<std::monostate, Selector, VoidSelector, FreeFunction, std::string> id;
    bool operator==(const TimerKey& o) const { return id == o.id; }
};

constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Fires first after `delay` (or after `interval` when delay is 0), then
    // every `interval`, `repeat` more times (kRepeatForever for no end).
    void schedule(Node* target, TimerKey key, Callback cb, double interval, unsigned repeat, double delay);
    void unschedule(Node* target, const TimerKey& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const TimerKey& key) const;

    // Per-frame update: calls target->update(dt) every frame, lower priority first.
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);

    // Marks the start of frame n: entries added from now on wait for frame n+1.
    void beginFrame(std::uint64_t n) { frame_ = n; }
    // One scheduler step: timers, then per-frame updates, then actions.
    void update(double dt);

    void setActionManager(ActionManager* am) { actions_ = am; }
    std::uint64_t frame() const { return frame_; }
    std::size_t timerCount() const { return liveTimers_; }

    // One timer as it stands, for dumps and tests.
    struct TimerInfo {
        TimerKey key;
        double interval; // seconds between firings
        unsigned repeat; // firings left after the next one; kRepeatForever for no end
        double due;      // seconds until the next firing
    };
    // The live timers of `target`, in the order they were first scheduled.
    std::vector<TimerInfo> timersOf(const Node* target) const;
    // Drops everything (engine shutdown).
    void clear();

  private:
    struct Timer {
        Node* target;
        TimerKey key;
        Callback cb;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat; // remaining repeats after the next firing
        bool useDelay;
        bool alive;
        std::uint64_t addedFrame;
        // The target's other live timers, in the order first scheduled.
        Timer* prevOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
    };
    struct TargetTimers {
        Timer* first = nullptr;
        Timer* last = nullptr;
    };
    struct Update {
        Node* target;
        std::uint64_t seq;
        bool alive;
        std::uint64_t addedFrame;
    };
    struct UpdateAt {
        int priority;
        std::uint64_t seq;
    };
    // The live timer of `target` under `key`, or null.
    Timer* find(const Node* target, const TimerKey& key) const;
    // Marks a live timer dead and takes it off its target's list; it stays
    // in timers_ (and keeps its callback) until the end of the next pass.
    void retire(Timer* t);
    void compact();

    // Every timer in the order first scheduled; dead ones until compact().
    // Boxed, so a timer and its callback stay put while the callback runs,
    // whatever it schedules or unschedules.
    std::vector<std::unique_ptr<Timer>> timers_;
    // The live timers of each target, linked through the timers.
    std::unordered_map<const Node*, TargetTimers> timersOf_;
    std::size_t liveTimers_ = 0;
    // Per-frame updates by priority, each list in order of registration.
    std::map<int, std::vector<Update>> updates_;
    std::unordered_map<const Node*, UpdateAt> updateOf_;
    ActionManager* actions_ = nullptr;
    std::uint64_t frame_ = 0;
    std::uint64_t updateSeq_ = 0;
    bool dirty_ = false;
};

} // namespace eng

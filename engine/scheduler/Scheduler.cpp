#include "engine/scheduler/Scheduler.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace eng {

Scheduler::Scheduler() {
    timers_.reserve(256);
    updates_.reserve(64);
}

void Scheduler::schedule(Node* target, TimerKey key, Callback cb, double interval, unsigned repeat,
                         double delay) {
    if (!target || !cb)
        return misuse("Scheduler::schedule null",
                      "Scheduler::schedule: no target or no callback; schedule "
                      "through the node the timer belongs to, with the function to run");
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    for (Timer& t : timers_) {
        if (t.alive && t.target == target && t.key == key) {
            t.interval = interval;
            return;
        }
    }
    timers_.push_back(Timer{target, std::move(key), std::make_shared<Callback>(std::move(cb)), interval,
                            delay, 0.0, repeat, delay > 0, true, frame_});
}

void Scheduler::unschedule(Node* target, const TimerKey& key) {
    for (Timer& t : timers_) {
        if (t.alive && t.target == target && t.key == key) {
            t.alive = false;
            dirty_ = true;
            return;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& t : timers_) {
        if (t.alive && t.target == target) {
            t.alive = false;
            dirty_ = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.alive && t.target == target && t.key == key; });
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target)
        return misuse("Scheduler::scheduleUpdate null",
                      "Scheduler::scheduleUpdate: no target; call scheduleUpdate() on the node to update");
    for (Update& u : updates_)
        if (u.alive && u.target == target) return;
    Update u{target, priority, ++updateSeq_, true, frame_};
    // Keep the list sorted by priority, then by registration.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), u, [](const Update& a, const Update& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
    });
    if (iterating_) {
        // Inserting would move entries under the running loop; append and
        // let compact() restore the order after the pass.
        updates_.push_back(u);
    } else {
        updates_.insert(at, u);
    }
    dirty_ = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : updates_) {
        if (u.alive && u.target == target) {
            u.alive = false;
            dirty_ = true;
        }
    }
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.alive; }));
}

std::vector<Scheduler::TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    for (const Timer& t : timers_)
        if (t.alive && t.target == target)
            out.push_back({t.key, t.interval, t.repeat, (t.useDelay ? t.delay : t.interval) - t.elapsed});
    return out;
}

void Scheduler::compact() {
    if (!dirty_) return;
    std::erase_if(timers_, [](const Timer& t) { return !t.alive; });
    std::erase_if(updates_, [](const Update& u) { return !u.alive; });
    std::stable_sort(updates_.begin(), updates_.end(), [](const Update& a, const Update& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
    });
    dirty_ = false;
}

void Scheduler::update(double dt) {
    iterating_ = true;
    // Timers. Index loop: callbacks may append (those wait for next frame).
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = &timers_[i];
        if (!t->alive || t->addedFrame >= frame_ || t->target->paused_) continue;
        t->elapsed += dt;
        const double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) continue;
        t->elapsed -= due;
        // Firing at most once a frame: an interval shorter than a frame
        // fires every frame without building up a backlog.
        if (t->elapsed + kTimeEpsilon >= t->interval) t->elapsed = 0;
        t->useDelay = false;
        const bool last = t->repeat == 0;
        if (!last && t->repeat != kRepeatForever) --t->repeat;
        const float fired = static_cast<float>(due);
        // Hold the callback locally: the call may unschedule this timer or
        // grow the vector under us.
        std::shared_ptr<Callback> cb = t->cb;
        if (last) {
            t->alive = false; // unlinked before it runs
            dirty_ = true;
        }
        (*cb)(fired);
    }
    // Per-frame updates.
    const std::size_t m = updates_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Update u = updates_[i];
        if (!u.alive || u.addedFrame >= frame_ || u.target->paused_) continue;
        u.target->update(static_cast<float>(dt));
    }
    iterating_ = false;
    compact();
    if (actions_) actions_->update(dt);
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
    dirty_ = false;
}

} // namespace eng

#include "engine/scheduler/Scheduler.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cassert>

namespace eng {

Scheduler::Scheduler() {
    timers_.reserve(256);
}

Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) const {
    const auto mine = timersOf_.find(target);
    if (mine == timersOf_.end()) return nullptr;
    for (Timer* t = mine->second.first; t; t = t->nextOfTarget)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(Node* target, TimerKey key, Callback cb, double interval, unsigned repeat,
                         double delay) {
    if (!target || !cb)
        return misuse("Scheduler::schedule null",
                      "Scheduler::schedule: no target or no callback; schedule "
                      "through the node the timer belongs to, with the function to run");
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    if (Timer* t = find(target, key)) {
        t->interval = interval;
        return;
    }
    timers_.push_back(std::make_unique<Timer>(
        Timer{target, std::move(key), std::move(cb), interval, delay, 0.0, repeat, delay > 0, true, frame_}));
    Timer* t = timers_.back().get();
    TargetTimers& mine = timersOf_[target];
    t->prevOfTarget = mine.last;
    (mine.last ? mine.last->nextOfTarget : mine.first) = t;
    mine.last = t;
    ++liveTimers_;
}

void Scheduler::retire(Timer* t) {
    t->alive = false;
    dirty_ = true;
    --liveTimers_;
    const auto mine = timersOf_.find(t->target);
    assert(mine != timersOf_.end() && "a live timer's target lists it");
    (t->prevOfTarget ? t->prevOfTarget->nextOfTarget : mine->second.first) = t->nextOfTarget;
    (t->nextOfTarget ? t->nextOfTarget->prevOfTarget : mine->second.last) = t->prevOfTarget;
    t->prevOfTarget = t->nextOfTarget = nullptr;
    if (!mine->second.first) timersOf_.erase(mine);
}

void Scheduler::unschedule(Node* target, const TimerKey& key) {
    if (Timer* t = find(target, key)) retire(t);
}

void Scheduler::unscheduleAll(Node* target) {
    const auto mine = timersOf_.find(target);
    if (mine == timersOf_.end()) return;
    for (Timer* t = mine->second.first; t; t = t->nextOfTarget) {
        t->alive = false;
        --liveTimers_;
    }
    timersOf_.erase(mine);
    dirty_ = true;
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target)
        return misuse("Scheduler::scheduleUpdate null",
                      "Scheduler::scheduleUpdate: no target; call scheduleUpdate() on the node to update");
    if (updateOf_.count(target)) return;
    const UpdateAt at{priority, ++updateSeq_};
    // Appended, and sequence numbers only grow: each list stays in order of
    // registration. One added during the pass waits for the next frame.
    updates_[priority].push_back(Update{target, at.seq, true, frame_});
    updateOf_.emplace(target, at);
}

void Scheduler::unscheduleUpdate(Node* target) {
    const auto it = updateOf_.find(target);
    if (it == updateOf_.end()) return;
    const UpdateAt at = it->second;
    updateOf_.erase(it);
    std::vector<Update>& list = updates_[at.priority];
    const auto u = std::lower_bound(list.begin(), list.end(), at.seq,
                                    [](const Update& x, std::uint64_t seq) { return x.seq < seq; });
    assert(u != list.end() && u->seq == at.seq && "a registered update is in its priority's list");
    u->alive = false;
    dirty_ = true;
}

std::vector<Scheduler::TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    const auto mine = timersOf_.find(target);
    if (mine == timersOf_.end()) return out;
    for (const Timer* t = mine->second.first; t; t = t->nextOfTarget)
        out.push_back({t->key, t->interval, t->repeat, (t->useDelay ? t->delay : t->interval) - t->elapsed});
    return out;
}

void Scheduler::compact() {
    if (!dirty_) return;
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->alive; });
    for (auto it = updates_.begin(); it != updates_.end();) {
        std::erase_if(it->second, [](const Update& u) { return !u.alive; });
        it = it->second.empty() ? updates_.erase(it) : std::next(it);
    }
    dirty_ = false;
}

void Scheduler::update(double dt) {
    // Timers. Index loop: callbacks may append (those wait for next frame).
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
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
        // A dead timer stays in timers_ until the pass is over, so the call
        // may unschedule it, or anything else.
        if (last) retire(t); // unlinked before it runs
        t->cb(fired);
    }
    // Per-frame updates, by priority. A list only grows during the pass (a
    // list of a new priority is visited too, but all it holds waits).
    for (auto& [priority, list] : updates_) {
        const std::size_t m = list.size();
        for (std::size_t i = 0; i < m; ++i) {
            const Update u = list[i];
            if (!u.alive || u.addedFrame >= frame_ || u.target->paused_) continue;
            u.target->update(static_cast<float>(dt));
        }
    }
    compact();
    if (actions_) actions_->update(dt);
}

void Scheduler::clear() {
    timers_.clear();
    timersOf_.clear();
    liveTimers_ = 0;
    updates_.clear();
    updateOf_.clear();
    dirty_ = false;
}

} // namespace eng

#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace eng {

TouchDispatcher::TouchDispatcher() {
    targeted_.reserve(32);
    multi_.reserve(16);
    pending_.reserve(16);
    scratch_.reserve(16);
}

TouchDispatcher::~TouchDispatcher() {
    clear();
}

void TouchDispatcher::clear() {
    for (auto& t : targeted_) t.owner->release();
    for (auto& m : multi_) m.owner->release();
    targeted_.clear();
    multi_.clear();
    pending_.clear();
}

void TouchDispatcher::sort() {
    // Lower priority first; among equals the latest registered first.
    std::stable_sort(targeted_.begin(), targeted_.end(), [](const Targeted& a, const Targeted& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq > b.seq;
    });
    std::stable_sort(multi_.begin(), multi_.end(), [](const Multi& a, const Multi& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq > b.seq;
    });
}

void TouchDispatcher::apply(const Pending& p) {
    if (p.t) {
        auto it =
            std::find_if(targeted_.begin(), targeted_.end(), [&](const Targeted& e) { return e.h == p.t; });
        if (p.add) {
            if (it != targeted_.end()) return;
            Ref* owner = p.t->touchOwner();
            owner->retain();
            targeted_.push_back(Targeted{p.t, owner, p.priority, ++seq_, p.swallows, true, {}});
        } else if (it != targeted_.end()) {
            Ref* owner = it->owner;
            targeted_.erase(it);
            owner->release();
        }
    } else if (p.m) {
        auto it = std::find_if(multi_.begin(), multi_.end(), [&](const Multi& e) { return e.h == p.m; });
        if (p.add) {
            if (it != multi_.end()) return;
            Ref* owner = p.m->touchOwner();
            owner->retain();
            multi_.push_back(Multi{p.m, owner, p.priority, ++seq_, true});
        } else if (it != multi_.end()) {
            Ref* owner = it->owner;
            multi_.erase(it);
            owner->release();
        }
    }
    sort();
}

void TouchDispatcher::addTargeted(TargetedTouchHandler* h, int priority, bool swallows) {
    if (!h) return;
    Pending p{h, nullptr, priority, swallows, true};
    if (locked_)
        pending_.push_back(p);
    else
        apply(p);
}

void TouchDispatcher::addMulti(MultiTouchHandler* h, int priority) {
    if (!h) return;
    Pending p{nullptr, h, priority, false, true};
    if (locked_)
        pending_.push_back(p);
    else
        apply(p);
}

void TouchDispatcher::remove(TargetedTouchHandler* h) {
    if (!h) return;
    Pending p{h, nullptr, 0, false, false};
    if (locked_)
        pending_.push_back(p);
    else
        apply(p);
}

void TouchDispatcher::remove(MultiTouchHandler* h) {
    if (!h) return;
    Pending p{nullptr, h, 0, false, false};
    if (locked_)
        pending_.push_back(p);
    else
        apply(p);
}

bool TouchDispatcher::isRegistered(const TargetedTouchHandler* h) const {
    return std::any_of(targeted_.begin(), targeted_.end(), [&](const Targeted& e) { return e.h == h; });
}

bool TouchDispatcher::isRegistered(const MultiTouchHandler* h) const {
    return std::any_of(multi_.begin(), multi_.end(), [&](const Multi& e) { return e.h == h; });
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty() || locked_) return;
    locked_ = true;
    scratch_.assign(touches.begin(), touches.end());
    // Handlers are only added or removed through pending_ while locked, so
    // the vectors stay put during the pass.
    for (Targeted& e : targeted_) {
        if (scratch_.empty()) break;
        for (std::size_t i = 0; i < scratch_.size();) {
            Touch* t = scratch_[i];
            bool claimedHere = false;
            if (phase == TouchPhase::Began) {
                if (e.h->touchBegan(t)) {
                    e.claimed.push_back(t);
                    claimedHere = true;
                }
            } else {
                auto it = std::find(e.claimed.begin(), e.claimed.end(), t);
                if (it != e.claimed.end()) {
                    claimedHere = true;
                    if (phase == TouchPhase::Moved) {
                        e.h->touchMoved(t);
                    } else {
                        // Re-find: the handler's callback cannot touch
                        // e.claimed, but keep the erase obviously safe.
                        e.claimed.erase(it);
                        if (phase == TouchPhase::Ended)
                            e.h->touchEnded(t);
                        else
                            e.h->touchCancelled(t);
                    }
                }
            }
            if (claimedHere && e.swallows)
                scratch_.erase(scratch_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
    if (!scratch_.empty()) {
        for (Multi& e : multi_) {
            switch (phase) {
            case TouchPhase::Began:
                e.h->touchesBegan(scratch_);
                break;
            case TouchPhase::Moved:
                e.h->touchesMoved(scratch_);
                break;
            case TouchPhase::Ended:
                e.h->touchesEnded(scratch_);
                break;
            case TouchPhase::Cancelled:
                e.h->touchesCancelled(scratch_);
                break;
            }
        }
    }
    locked_ = false;
    if (!pending_.empty()) {
        // Applying may release owners; swap out first so re-entrant
        // registration from a destructor lands in a fresh list.
        std::vector<Pending> todo;
        todo.swap(pending_);
        for (const Pending& p : todo) apply(p);
        if (pending_.capacity() < 16) pending_.reserve(16);
    }
}

void TouchDispatcher::forget(const Touch* t) {
    for (Targeted& e : targeted_) std::erase(e.claimed, t);
}

void BackKeyDispatcher::add(BackKeyHandler* h) {
    if (!h || isRegistered(h)) return;
    Ref* owner = h->backKeyOwner();
    owner->retain();
    entries_.push_back({h, owner, true});
}

void BackKeyDispatcher::remove(BackKeyHandler* h) {
    for (auto& e : entries_) {
        if (e.h == h && e.alive) {
            e.alive = false;
            if (!locked_) break;
        }
    }
    if (locked_) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->alive) {
            Ref* o = it->owner;
            it = entries_.erase(it);
            o->release();
        } else {
            ++it;
        }
    }
}

bool BackKeyDispatcher::isRegistered(const BackKeyHandler* h) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.alive && e.h == h; });
}

void BackKeyDispatcher::dispatch() {
    if (locked_) return;
    locked_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (entries_[i].alive) entries_[i].h->backKeyPressed();
    locked_ = false;
    remove(nullptr); // sweep entries removed during the pass
}

void BackKeyDispatcher::clear() {
    for (auto& e : entries_) e.owner->release();
    entries_.clear();
}

} // namespace eng

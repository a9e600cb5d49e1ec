/*
 * Delivers touch events to registered handlers in two stages, and the back key in one. A dispatch
 * copies the touches into scratch_, offers them one at a time to the targeted handlers, which may
 * swallow them, and gives what is left to the multi-touch handlers as a set. Claims made in the
 * Began phase decide who hears the later phases of a touch. Handlers may add or remove handlers
 * from their callbacks, because the lists are walked between beginPass and endPass, which put such
 * changes off.
 */
#include "engine/input/TouchDispatcher.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace eng {

namespace {
// Lower priority first; among equals the latest registered first.
template <class E> void byPriority(std::vector<E>& v) {
    // Priorities 0, 0 and -1 registered in that order (seq 1, 2, 3) are asked as seq 3, 2, 1.
    std::stable_sort(v.begin(), v.end(), [](const E& a, const E& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq > b.seq;
    });
}

// The misuse key joins call and kind, so each kind of mistake is reported once for each call.
void refuseAdd(std::string_view call, std::string_view kind, std::string_view instead) {
    const std::string name = "TouchDispatcher::" + std::string(call);
    misuse(name + " " + std::string(kind), name + ": " + std::string(instead));
}

// The checks every add shares; true when `h` may be listed.
template <class List, class H> bool mayAdd(const List& list, H* h, Ref* owner, std::string_view call) {
    if (!h)
        refuseAdd(call, "null", "no handler given; pass the layer or menu that takes the touches");
    else if (list.contains(h))
        refuseAdd(call, "twice",
                  "the handler is registered already; remove it first to change its priority or swallowing");
    else if (!owner)
        refuseAdd(call, "no owner",
                  "touchOwner() returned null; return the node that must stay alive while the handler is "
                  "registered");
    else
        return true;
    return false;
}

void notRegistered(const char* kind) {
    const std::string name = std::string("TouchDispatcher::remove ") + kind;
    misuse(name, "TouchDispatcher::remove: the " + std::string(kind) +
                     " handler is not registered; ask isRegistered() first, or drop the call");
}
} // namespace

TouchDispatcher::TouchDispatcher() {
    scratch_.reserve(16);
}

TouchDispatcher::~TouchDispatcher() {
    clear();
}

void TouchDispatcher::clear() {
    targeted_.clear();
    multi_.clear();
}

void TouchDispatcher::sort() {
    byPriority(targeted_.entries());
    byPriority(multi_.entries());
}

void TouchDispatcher::addTargeted(TargetedTouchHandler* h, int priority, bool swallows) {
    Ref* owner = h ? h->touchOwner() : nullptr;
    // This must come before the add: HandlerList::add retains the owner without a null test.
    if (!mayAdd(targeted_, h, owner, "addTargeted")) return;
    targeted_.add(Targeted{h, owner, priority, ++seq_, swallows, {}});
    // During a pass the new entry waits beside the list, and sorting would move entries under the
    // loop that walks them; dispatch sorts once the pass is over.
    if (!targeted_.walking()) sort();
}

void TouchDispatcher::addMulti(MultiTouchHandler* h, int priority) {
    Ref* owner = h ? h->touchOwner() : nullptr;
    if (!mayAdd(multi_, h, owner, "addMulti")) return;
    multi_.add(Multi{h, owner, priority, ++seq_});
    if (!multi_.walking()) sort();
}

void TouchDispatcher::remove(TargetedTouchHandler* h) {
    // Removal clears the entry's h at once, so a second remove within the same pass is reported as
    // not registered.
    if (!targeted_.remove(h)) notRegistered("targeted");
}

void TouchDispatcher::remove(MultiTouchHandler* h) {
    if (!multi_.remove(h)) notRegistered("multi-touch");
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    // A nested dispatch would overwrite scratch_ and end the outer pass while its loops still run.
    if (dispatching()) {
        misuse("TouchDispatcher::dispatch nested",
               "TouchDispatcher::dispatch: called from inside a dispatch; queue the touch through the "
               "engine (Engine::touchDown and the like), which delivers it next frame");
        return;
    }
    if (touches.empty()) return;
    targeted_.beginPass();
    multi_.beginPass();
    // Swallowing erases from this copy, so the caller's set stays as it was.
    scratch_.assign(touches.begin(), touches.end());
    deliverTargeted(phase);
    if (!scratch_.empty()) deliverMulti(phase);
    const bool grewTargeted = targeted_.endPass();
    const bool grewMulti = multi_.endPass();
    // Dropping dead entries keeps the order, so only additions call for a sort.
    if (grewTargeted || grewMulti) sort();
}

void TouchDispatcher::deliverTargeted(TouchPhase phase) {
    // Additions and removals leave this vector's layout alone during the pass, so e stays valid
    // across callbacks.
    for (Targeted& e : targeted_.entries()) {
        if (scratch_.empty()) break;
        // e.h turns null when a callback removes the handler: it is asked
        // nothing more in this dispatch.
        for (std::size_t i = 0; e.h && i < scratch_.size();) {
            Touch* t = scratch_[i];
            bool claimedHere = false;
            if (phase == TouchPhase::Began) {
                if (e.h->touchBegan(t)) {
                    // If touchBegan removed its own handler, the dead entry still stands until
                    // endPass, so recording the claim is harmless and a swallowing entry still
                    // takes the touch.
                    e.claimed.push_back(t);
                    claimedHere = true;
                }
            } else {
                auto it = std::find(e.claimed.begin(), e.claimed.end(), t);
                // A touch this handler did not claim is passed over and stays for the handlers
                // after it.
                if (it != e.claimed.end()) {
                    claimedHere = true;
                    if (phase == TouchPhase::Moved) {
                        e.h->touchMoved(t);
                    } else {
                        // Unclaimed before the handler hears of the end.
                        e.claimed.erase(it);
                        if (phase == TouchPhase::Ended)
                            e.h->touchEnded(t);
                        else
                            e.h->touchCancelled(t);
                    }
                }
            }
            // Erasing shifts the next touch into slot i, so i advances only when nothing was
            // erased: swallowing A from {A, B} leaves B at index 0. A claimed but unswallowed
            // touch goes on to later handlers.
            if (claimedHere && e.swallows)
                scratch_.erase(scratch_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
}

void TouchDispatcher::deliverMulti(TouchPhase phase) {
    for (Multi& e : multi_.entries()) {
        // An earlier callback in this dispatch, targeted or multi-touch, may have removed this
        // handler.
        if (!e.h) continue;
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

void TouchDispatcher::forget(const Touch* t) {
    // Claims are compared by address, so one left behind would match a new Touch created at the
    // same place. Entries still waiting to be listed hold no claims and need no visit.
    for (Targeted& e : targeted_.entries()) std::erase(e.claimed, t);
}

void BackKeyDispatcher::add(BackKeyHandler* h) {
    Ref* owner = h ? h->backKeyOwner() : nullptr;
    if (!h || !owner) {
        misuse("BackKeyDispatcher::add null",
               "BackKeyDispatcher::add: no handler or no owner (backKeyOwner() returned null); pass a "
               "layer and let it own itself");
        return;
    }
    // There is no priority here: entries keep the order in which they were added.
    if (!entries_.add(Entry{h, owner}))
        misuse("BackKeyDispatcher::add twice",
               "BackKeyDispatcher::add: the handler is registered already; each handler hears the key once");
}

void BackKeyDispatcher::remove(BackKeyHandler* h) {
    if (!entries_.remove(h))
        misuse("BackKeyDispatcher::remove",
               "BackKeyDispatcher::remove: the handler is not registered; ask isRegistered() first, or "
               "drop the call");
}

void BackKeyDispatcher::dispatch() {
    // An inner endPass would sweep entries out from under the outer loop.
    if (entries_.walking()) {
        misuse("BackKeyDispatcher::dispatch nested",
               "BackKeyDispatcher::dispatch: called from a back-key handler; queue the key through "
               "Engine::backKey(), which delivers it next frame");
        return;
    }
    entries_.beginPass();
    // The key cannot be claimed: each handler still listed hears it, and one added by a callback
    // waits for the next press.
    for (Entry& e : entries_.entries())
        if (e.h) e.h->backKeyPressed();
    entries_.endPass();
}

} // namespace eng

#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace eng {

namespace {

// An action whose parts lie further apart than this (made at different
// times, say) is not read in ahead: most of the range would be other data.
constexpr std::size_t kHotSpan = 4096;
// How many entries ahead the pass reads: far enough for memory to answer
// before the step gets there, near enough that what came in is still cached.
constexpr std::size_t kAhead = 4;
constexpr std::uintptr_t kLine = 64;

// GCC counts a prefetch as doing nothing and, since it may assume every
// loop ends, deletes a loop of nothing but prefetches (at -O2 and up), so
// without this the release build read nothing ahead at all. An empty
// volatile asm is something the loop does that the compiler must keep; it
// costs no instruction. Clang keeps the loop as it is.
#if defined(__GNUC__) && !defined(__clang__)
#define ENG_KEEP_LOOP() asm volatile("")
#else
#define ENG_KEEP_LOOP() ((void)0)
#endif

void readAhead(const void* p, std::size_t bytes) {
    if (!p || bytes == 0) return;
    const auto from = reinterpret_cast<std::uintptr_t>(p) & ~(kLine - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(p) + bytes;
    for (std::uintptr_t a = from; a < to; a += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(a));
        ENG_KEEP_LOOP();
    }
}

#undef ENG_KEEP_LOOP

} // namespace

ActionManager::ActionManager() {
    // Enough for a busy screen, so steady frames never grow the vectors.
    entries_.reserve(256);
}

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return misuse(
            "ActionManager::addAction null",
            "ActionManager::addAction: no action or no target; run the action through the node it moves");
    // One action object runs on one target at a time; a second run of the
    // same object would share its progress, so it is refused.
    if (action->entry_ != Action::kNotRunning)
        return misuse("ActionManager::addAction running",
                      "ActionManager::addAction: the action is running already; run a clone() of it instead");
    assert(entries_.size() < Action::kNotRunning && "entry numbers fit the action's field");
    action->entry_ = static_cast<std::uint32_t>(entries_.size());
    Action::Footprint f;
    action->addFootprint(f);
    const auto span = static_cast<std::size_t>(f.hi - f.lo);
    const bool near = span <= kHotSpan;
    OnTarget& on = byTarget_[target];
    entries_.push_back(Entry{RefPtr<Action>(action), RefPtr<Node>(target), on.last, nullptr, frame_,
                             near ? f.lo : nullptr, near ? static_cast<std::uint32_t>(span) : 0u, true});
    (on.last ? linksOf(on.last).nextOnTarget : on.first) = action;
    on.last = action;
    ++on.count;
    ++live_;
    ++target->actionCount_;
    action->startWithTarget(target);
}

ActionManager::Entry* ActionManager::entryOf(const Action* a) {
    // An action running elsewhere has a number here too, but not this entry.
    if (!a || a->entry_ >= entries_.size()) return nullptr;
    Entry& e = entries_[a->entry_];
    return e.action.get() == a ? &e : nullptr;
}

ActionManager::Entry& ActionManager::linksOf(const Action* a) {
    assert(entryOf(a) && "only actions running here are linked here");
    return entries_[a->entry_];
}

void ActionManager::retire(std::size_t i) {
    Entry& e = entries_[i];
    RefPtr<Action> action = std::move(e.action);
    RefPtr<Node> target = std::move(e.target);
    e.alive = false;
    --live_;
    Action* const prev = std::exchange(e.prevOnTarget, nullptr);
    Action* const next = std::exchange(e.nextOnTarget, nullptr);
    Action* a = action.get();
    const auto on = byTarget_.find(target.get());
    assert(on != byTarget_.end() && "a live entry's target lists it");
    (prev ? linksOf(prev).nextOnTarget : on->second.first) = next;
    (next ? linksOf(next).prevOnTarget : on->second.last) = prev;
    if (--on->second.count == 0) byTarget_.erase(on);
    a->entry_ = Action::kNotRunning;
    if (target->actionCount_ > 0) --target->actionCount_;
    // Held here, so stop() never runs on a freed action; it may add or
    // remove entries, so `e` is not used past this point.
    a->stop();
    // An action or node nobody else holds dies at the end of the frame, not
    // inside a call such as stopAllActions() made by that very node.
    action->retain();
    action->autorelease();
    target->retain();
    target->autorelease();
}

void ActionManager::removeAction(Action* action) {
    if (!entryOf(action)) return;
    retire(action->entry_);
    compactIfSparse();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    // The first one each time: stop() may add actions to this target (they
    // go too) or remove others.
    for (auto on = byTarget_.find(target); on != byTarget_.end(); on = byTarget_.find(target))
        retire(on->second.first->entry_);
    compactIfSparse();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target || tag == Action::kInvalidTag) return;
    const auto on = byTarget_.find(target);
    if (on == byTarget_.end()) return;
    for (Action* a = on->second.first; a; a = linksOf(a).nextOnTarget) {
        if (a->tag() == tag) {
            retire(a->entry_);
            break;
        }
    }
    compactIfSparse();
}

void ActionManager::removeActionsOutside(const Node* root) {
    auto under = [root](const Node* n) {
        while (n && n != root) n = n->parent();
        return n != nullptr;
    };
    ++walking_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && !under(entries_[i].target.get())) retire(i);
    --walking_;
    compactIfSparse();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || tag == Action::kInvalidTag) return nullptr;
    const auto on = byTarget_.find(target);
    if (on == byTarget_.end()) return nullptr;
    for (Action* a = on->second.first; a; a = entries_[a->entry_].nextOnTarget)
        if (a->tag() == tag) return a;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActions(const Node* target) const {
    const auto on = byTarget_.find(target);
    return on == byTarget_.end() ? 0u : on->second.count;
}

void ActionManager::update(double dt) {
    if (walking_) return;
    ++walking_;
    // An entry added in this frame (by input, a timer or a call-back of this
    // very pass) carries this frame's number and waits for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Entry& ahead = entries_[i + kAhead];
            readAhead(ahead.hot, ahead.hotBytes);
            readAhead(ahead.target.get(), sizeof(Node));
        }
        {
            const Entry& e = entries_[i];
            if (!e.alive || e.addedFrame >= frame_ || e.target->paused_) continue;
        }
        // step() may push entries (moving the vector), so no reference to the
        // entry is held across it; the raw action stays valid because a
        // retired entry's action waits in the autorelease pool.
        Action* a = entries_[i].action.get();
        a->step(dt);
        if (entries_[i].alive && a->isDone()) retire(i);
    }
    --walking_;
    compactIfSparse();
}

void ActionManager::clear() {
    ++walking_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive) retire(i);
    --walking_;
    compactIfSparse();
}

void ActionManager::compactIfSparse() {
    // Each compaction moves the live entries once, and only after at least
    // as many removals: removing stays O(1) however many actions run.
    if (!walking_ && entries_.size() - live_ > live_) compact();
}

void ActionManager::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].alive) continue;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        entries_[kept].action->entry_ = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
}

} // namespace eng

#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace eng {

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
    for (const Entry& e : entries_)
        if (e.alive && e.action.get() == action)
            return misuse(
                "ActionManager::addAction running",
                "ActionManager::addAction: the action is running already; run a clone() of it instead");
    entries_.push_back(Entry{RefPtr<Action>(action), RefPtr<Node>(target), frame_, true});
    ++target->actionCount_;
    action->startWithTarget(target);
}

void ActionManager::retire(std::size_t i) {
    Entry& e = entries_[i];
    e.alive = false;
    dirty_ = true;
    if (e.target->actionCount_ > 0) --e.target->actionCount_;
    // The entry still holds the action, so stop() never runs on a freed one.
    e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive && entries_[i].action.get() == action) {
            retire(i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    // Index loop: stop() may add entries.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && entries_[i].target.get() == target) retire(i);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target || tag == Action::kInvalidTag) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.alive && e.target.get() == target && e.action->tag() == tag) {
            retire(i);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionsOutside(const Node* root) {
    auto under = [root](const Node* n) {
        while (n && n != root) n = n->parent();
        return n != nullptr;
    };
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && !under(entries_[i].target.get())) retire(i);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || tag == Action::kInvalidTag) return nullptr;
    for (const Entry& e : entries_)
        if (e.alive && e.target.get() == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

unsigned ActionManager::numberOfRunningActions(const Node* target) const {
    return static_cast<unsigned>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return e.alive && e.target.get() == target;
    }));
}

std::size_t ActionManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void ActionManager::update(double dt) {
    if (iterating_) return;
    iterating_ = true;
    // An entry added in this frame (by input, a timer or a call-back of this
    // very pass) carries this frame's number and waits for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        {
            const Entry& e = entries_[i];
            if (!e.alive || e.addedFrame >= frame_ || e.target->paused_) continue;
        }
        // step() may push entries (moving the vector), so no reference to the
        // entry is held across it; the raw action stays valid because dead
        // entries are only released by compact(), after the pass.
        Action* a = entries_[i].action.get();
        a->step(dt);
        if (entries_[i].alive && a->isDone()) retire(i);
    }
    iterating_ = false;
    compact();
}

void ActionManager::clear() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive) retire(i);
    compact();
}

void ActionManager::compact() {
    if (!dirty_ || iterating_) return;
    dirty_ = false;
    // Each dead entry's references go to the autorelease pool: an action or
    // node nobody else holds dies at the end of the frame, not inside a call
    // such as stopAllActions() made by that very node, and no destructor can
    // reach back into entries_ while it is being compacted.
    for (Entry& e : entries_) {
        if (e.alive) continue;
        e.action->retain();
        e.action->autorelease();
        e.target->retain();
        e.target->autorelease();
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

} // namespace eng

/*
 * Maintains the node tree and passes its changes on to the nodes in it. A parent holds one
 * reference to each child, while parent_ is a plain pointer back, cleared when the link ends.
 * Entering and leaving the running scene travel down from parent to child, and transforms, opacity
 * and colour are worked out by walking up. Timers and actions are handed to the engine's scheduler
 * and action manager, so the node must be unhooked from the scheduler before it dies.
 */
#include "engine/nodes/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Make.h"
#include "engine/input/Touch.h"
#include "engine/platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
// Shared by all nodes; it orders siblings of equal z by when they were added or last reordered.
std::uint64_t gArrival = 0;

Scheduler* scheduler() {
    return Engine::exists() ? &Engine::get().scheduler() : nullptr;
}
ActionManager* actions() {
    return Engine::exists() ? &Engine::get().actionManager() : nullptr;
}
// Timers and actions live in the engine: without one they have nowhere to run.
bool engineThere(const char* call) {
    // Only calls that start something report a missing engine; stopping and querying skip quietly,
    // so nodes can be torn down after the engine has gone.
    if (Engine::exists()) return true;
    misuse(std::string(call) + " no engine", std::string(call) +
                                                 ": there is no engine to run it; call Engine::create() "
                                                 "before scheduling or running actions");
    return false;
}
} // namespace

Node::Node() = default;

Node::~Node() {
    // Unhook from engine services first: nothing may call back into a dead node.
    if (auto* s = scheduler()) {
        s->unscheduleAll(this);
        s->unscheduleUpdate(this);
    }
    for (Node* c : children_) {
        // The child may outlive this node if someone else holds it, so it must not keep a pointer
        // to a dead parent.
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::create() {
    return make<Node>();
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : kInvalidTag);
}
void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!mayAdopt(child)) return;
    child->retain();
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++gArrival;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    // The child is fully linked by now, so its onEnter() can use its parent and siblings. Under a
    // parent that is not running, it enters later, with the parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Checks everything before addChild() changes anything, so a refused child leaves both trees as
// they were. The walk starts at this node, which also catches adding a node to itself.
bool Node::mayAdopt(const Node* child) const {
    if (!child) {
        misuse("Node::addChild null", "Node::addChild: no child given; create the node before adding it");
        return false;
    }
    // A node under itself would make the tree a loop.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            misuse("Node::addChild loop", "Node::addChild: the child is this node or one of its ancestors; "
                                          "add it to a node outside its own subtree");
            return false;
        }
    }
    // A node has one parent; taking it from another would corrupt both trees.
    if (child->parent_) {
        misuse("Node::addChild parented", "Node::addChild: the child already has a parent; call "
                                          "removeFromParent() on it first, or reorderChild() to move it "
                                          "among its siblings");
        return false;
    }
    return true;
}

// The caller has already taken the child off the list. Exit and cleanup run while parent_ is still
// set, and the release comes last because it may destroy the child. Without cleanup, timers and
// actions are not removed here, for a node that will be added again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (!child || it == children_.end()) {
        misuse("Node::removeChild stranger", "Node::removeChild: the node is not a child of this one; call "
                                             "removeFromParent() on the node itself");
        return;
    }
    // Erased first: the child's onExit() may change the list, which would leave the iterator
    // invalid.
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // Emptying the list first means that a child added by an onExit() callback lands in the new
    // list and is kept.
    old.swap(children_);
    for (Node* c : old) detachChild(c, cleanup);
}

// The new arrival number puts the child last among siblings of its z, even if z is unchanged: with
// A, B, C all at 0, reordering A to 0 gives B, C, A.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) {
        misuse("Node::reorderChild stranger", "Node::reorderChild: the node is not a child of this one; "
                                              "call setZOrder() on the node itself");
        return;
    }
    child->z_ = z;
    child->arrival_ = ++gArrival;
    childrenDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

// With duplicate tags, the first in the list's current order wins, and that order may not be
// sorted yet. kInvalidTag matches nothing, even children that carry it.
Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Sorting waits until someone asks for the order, so adding many children costs one sort.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// This is the live list: adding or removing children while looping over it invalidates the loop,
// so copy it first if that can happen.
const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Stops at the first ancestor that does not cascade; that one and those above it have no effect.
// Division rounds down at each step: 128 under a cascading parent at 128 gives 64.
std::uint8_t Node::cascadedOpacity() const {
    unsigned o = opacity_;
    for (const Node* p = parent_; p && p->cascade_; p = p->parent_) o = o * p->opacity_ / 255u;
    return static_cast<std::uint8_t>(o);
}

Color3B Node::cascadedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascade_; p = p->parent_) {
        r = r * p->color_.r / 255u;
        g = g * p->color_.g / 255u;
        b = b * p->color_.b / 255u;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

AffineTransform Node::nodeToParentTransform() const {
    // The cached matrix is reused until moved_ is set, so whatever changes position, rotation,
    // scale or anchor must set it.
    if (!moved_) return toParent_;
    moved_ = false;
    // translate(position) * rotate * scale * translate(-anchor)
    const Vec2 ap = ignoreAnchor_ ? Vec2{} : anchorPointInPoints();
    // Degrees, negated: at rotation 90 the node's x axis maps to (0, -1), clockwise with y
    // pointing up.
    const float rad = -rotation_ * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    AffineTransform& t = toParent_;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Places the anchor exactly on the position: at scale 2, anchor (10, 5) and position (100,
    // 100), the offset is (80, 90), and 2 * 10 + 80 is 100 again.
    t.tx = pos_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Not cached, so a moved ancestor needs no word to its descendants; the cost grows with depth.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2{};
}

Rect Node::boundingBox() const {
    const Size s = contentSize();
    return nodeToParentTransform().applyToRect({0, 0, s.width, s.height});
}

Rect Node::worldBoundingBox() const {
    const Size s = contentSize();
    return nodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

// running_ is set before the children are visited, so one added by a child's onEnter() enters
// through addChild() and, not being in the copy, only once.
void Node::onEnter() {
    running_ = true;
    paused_ = false;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExit() {
    paused_ = true;
    // Cleared before the children leave, so a child added meanwhile does not enter a tree that is
    // on its way out.
    running_ = false;
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        c->retain();
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

// Covers the whole subtree, whether or not its nodes are running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    unscheduleUpdate();
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// A returned action is not proof that it runs: with no engine the call is only reported.
Action* Node::runAction(Action* action) {
    if (!action) {
        misuse("Node::runAction null", "Node::runAction: no action given; create the action first");
        return nullptr;
    }
    if (engineThere("Node::runAction")) actions()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    // Saves a search for nodes without actions. The count has to match the manager's, since a
    // wrong zero would leave actions running.
    if (actionCount_ == 0) return;
    if (auto* am = actions()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (auto* am = actions(); am && action) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (auto* am = actions()) am->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    auto* am = actions();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

unsigned Node::numberOfRunningActions() const {
    return actionCount_;
}

// Node and key together name the timer, so stopping it takes an equal key.
void Node::scheduleKey(TimerKey key, Scheduler::Callback cb, float interval, unsigned repeat, float delay) {
    if (engineThere("Node::schedule"))
        scheduler()->schedule(this, std::move(key), std::move(cb), interval, repeat, delay);
}

void Node::unscheduleKey(const TimerKey& key) {
    if (auto* s = scheduler()) s->unschedule(this, key);
}

bool Node::isScheduledKey(const TimerKey& key) const {
    auto* s = scheduler();
    return s && s->isScheduled(this, key);
}

void Node::scheduleOnce(FreeFunction f, float delay) {
    if (!f) {
        misuse("Node::scheduleOnce null", "Node::scheduleOnce: no function given; pass the function to run");
        return;
    }
    // The function itself is the key, and the wrapper drops the time step. Zero interval and zero
    // repeats mean one run after the delay.
    scheduleKey(
        {f}, [f](float) { f(); }, 0.f, 0, delay);
}

void Node::schedule(Scheduler::Callback cb, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    scheduleKey({key}, std::move(cb), interval, repeat, delay);
}

void Node::scheduleOnce(Scheduler::Callback cb, const std::string& key, float delay) {
    scheduleKey({key}, std::move(cb), 0.f, 0, delay);
}

void Node::scheduleUpdate(int priority) {
    if (engineThere("Node::scheduleUpdate")) scheduler()->scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    if (auto* s = scheduler()) s->unscheduleUpdate(this);
}

// Leaves the per-frame update to unscheduleUpdate(); cleanup() and the destructor call for both.
void Node::unscheduleAllSelectors() {
    if (auto* s = scheduler()) s->unscheduleAll(this);
}

} // namespace eng

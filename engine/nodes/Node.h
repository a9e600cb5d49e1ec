#pragma once
// The scene-graph node. A parent owns its children (one reference each);
// z-order sorts siblings, equal z draws in arrival order. Positions are in the
// parent's space; rotation is degrees clockwise; the anchor point is a
// fraction of the content size.
//
// Life cycle: a node enters when it joins the running scene (onEnter) and
// exits when it leaves it (onExit). While not running, its timers and actions
// are kept but do not advance. Removing a child with cleanup also drops its
// actions and timers. A running action holds its node, so a node is never
// destroyed with actions left; it unschedules its timers when destroyed.
//
// Misuse (a null child, a child that has a parent or would make a loop,
// removing or reordering a node that is not a child, running a null action,
// scheduling with no engine) is refused with one line in the log; the tree,
// the timers and the actions stay as they were.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scheduler/Scheduler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Action;
class Touch;

class Node : public Ref {
    friend struct Maker;

  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    // Kind name used by scene dumps ("node", "sprite", ...).
    virtual const char* kind() const { return "node"; }

    // --- tree ----------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    // New z-order and a new arrival order: the child draws after siblings of
    // equal z-order.
    virtual void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (sorted on demand).
    const std::vector<Node*>& children() const;
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    int zOrder() const { return z_; }
    // Sets the z-order; through the parent when there is one.
    void setZOrder(int z);
    std::uint64_t arrivalOrder() const { return arrival_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // --- geometry --------------------------------------------------------
    Vec2 position() const { return pos_; }
    float x() const { return pos_.x; }
    float y() const { return pos_.y; }
    virtual void setPosition(Vec2 p) {
        pos_ = p;
        moved_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        moved_ = true;
    }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // Layers and scenes sit with their origin at their position whatever
    // their anchor.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool v) {
        ignoreAnchor_ = v;
        moved_ = true;
    }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Scale of the X axis; callers who set both axes apart read them apart.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx, scaleY_ = sy;
        moved_ = true;
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float deg) {
        rotation_ = deg;
        moved_ = true;
    }
    virtual Size contentSize() const { return size_; }
    virtual void setContentSize(Size s) {
        size_ = s;
        moved_ = true;
    }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    // Opacity and colour as drawn: multiplied down the tree through parents
    // that cascade (menus and menu items do).
    bool cascades() const { return cascade_; }
    void setCascades(bool c) { cascade_ = c; }
    // Inline for the usual node, whose parent does not cascade: the scene
    // walk asks both of every node it draws.
    std::uint8_t displayedOpacity() const {
        return parent_ && parent_->cascade_ ? cascadedOpacity() : opacity_;
    }
    Color3B displayedColor() const { return parent_ && parent_->cascade_ ? cascadedColor() : color_; }

    // Kept from the last call until position, anchor, scale, rotation or
    // size changes: most nodes of a screen stand still while it is drawn
    // frame after frame.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + anchorPointInPoints());
    }
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned hull).
    Rect boundingBox() const;
    // The content rectangle in world space (axis-aligned hull).
    Rect worldBoundingBox() const;

    // --- life cycle --------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Drops this subtree's actions and timers.
    virtual void cleanup();

    // --- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- scheduler --------------------------------------------------------
    template <class T> void schedule(void (T::*m)(float), float interval = 0.f) {
        scheduleKey({static_cast<Selector>(m)}, bind(static_cast<Selector>(m)), interval, kRepeatForever,
                    0.f);
    }
    template <class T> void schedule(void (T::*m)(float), float interval, unsigned repeat, float delay) {
        scheduleKey({static_cast<Selector>(m)}, bind(static_cast<Selector>(m)), interval, repeat, delay);
    }
    template <class T> void scheduleOnce(void (T::*m)(float), float delay) {
        scheduleKey({static_cast<Selector>(m)}, bind(static_cast<Selector>(m)), 0.f, 0, delay);
    }
    template <class T> void unschedule(void (T::*m)(float)) { unscheduleKey({static_cast<Selector>(m)}); }
    template <class T> bool isScheduled(void (T::*m)(float)) const {
        return isScheduledKey({static_cast<Selector>(m)});
    }
    // Argument-free methods, the form the game's one-per-item steps take.
    template <class T> void schedule(void (T::*m)(), float interval = 0.f) {
        scheduleKey({static_cast<VoidSelector>(m)}, bind(static_cast<VoidSelector>(m)), interval,
                    kRepeatForever, 0.f);
    }
    template <class T> void scheduleOnce(void (T::*m)(), float delay) {
        scheduleKey({static_cast<VoidSelector>(m)}, bind(static_cast<VoidSelector>(m)), 0.f, 0, delay);
    }
    template <class T> void unschedule(void (T::*m)()) { unscheduleKey({static_cast<VoidSelector>(m)}); }
    template <class T> bool isScheduled(void (T::*m)()) const {
        return isScheduledKey({static_cast<VoidSelector>(m)});
    }
    // A free function run on behalf of this node (it dies with the node).
    void scheduleOnce(FreeFunction f, float delay);
    void unschedule(FreeFunction f) { unscheduleKey({f}); }
    // A callable under a name of the caller's choosing.
    void schedule(Scheduler::Callback cb, const std::string& key, float interval, unsigned repeat,
                  float delay);
    void scheduleOnce(Scheduler::Callback cb, const std::string& key, float delay);
    void unschedule(const std::string& key) { unscheduleKey({key}); }

    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void unscheduleAllSelectors();

    // Timers and actions of this node stop advancing until resumed.
    void pauseSchedulerAndActions() { paused_ = true; }
    void resumeSchedulerAndActions() { paused_ = false; }
    bool isPaused() const { return paused_; }

  protected:
    Node();
    ~Node() override;
    void sortChildren() const;

  private:
    friend class Scheduler;
    friend class ActionManager;
    void scheduleKey(TimerKey key, Scheduler::Callback cb, float interval, unsigned repeat, float delay);
    void unscheduleKey(const TimerKey& key);
    bool isScheduledKey(const TimerKey& key) const;
    Scheduler::Callback bind(Selector s) {
        return [this, s](float dt) { (this->*s)(dt); };
    }
    Scheduler::Callback bind(VoidSelector s) {
        return [this, s](float) { (this->*s)(); };
    }
    // displayedOpacity() and displayedColor() under a parent that cascades.
    std::uint8_t cascadedOpacity() const;
    Color3B cascadedColor() const;
    // False, with the misuse logged, when `child` cannot be added here.
    bool mayAdopt(const Node* child) const;
    void detachChild(Node* child, bool cleanup);

    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    Node* parent_ = nullptr;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    int tag_ = kInvalidTag;
    Vec2 pos_;
    Vec2 anchor_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    Size size_;
    mutable AffineTransform toParent_;
    Color3B color_;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    mutable bool moved_ = true; // toParent_ is out of date
    bool cascade_ = false;
    bool running_ = false;
    bool paused_ = true;
    bool hasUpdate_ = false;
    unsigned actionCount_ = 0;
};

} // namespace eng

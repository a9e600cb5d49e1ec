#pragma once
// One finger. View coordinates are device pixels with the origin at the top
// left; world coordinates are design points with the origin at the bottom
// left (the engine converts with the design resolution in force).
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {

class Touch : public Ref {
  public:
    Touch(int id, Vec2 view) : id_(id), view_(view), prev_(view), start_(view) {}
    int id() const { return id_; }
    Vec2 locationInView() const { return view_; }
    Vec2 previousLocationInView() const { return prev_; }
    Vec2 startLocationInView() const { return start_; }
    // World (design-frame) locations.
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
    void moveTo(Vec2 view) {
        prev_ = view_;
        view_ = view;
    }

  private:
    int id_;
    Vec2 view_, prev_, start_;
};

// The touches of one event; the game usually reads the first.
using TouchSet = std::vector<Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A handler asked one touch at a time. Returning true from touchBegan claims
// the touch: its moves and its end then come to this handler.
class TargetedTouchHandler {
  public:
    virtual ~TargetedTouchHandler() = default;
    virtual bool touchBegan(Touch* t) = 0;
    virtual void touchMoved(Touch* t) { (void)t; }
    virtual void touchEnded(Touch* t) { (void)t; }
    virtual void touchCancelled(Touch* t) { (void)t; }
    // The object kept alive while the handler is registered.
    virtual Ref* touchOwner() = 0;
};

// A handler given every unswallowed touch of an event as a set.
class MultiTouchHandler {
  public:
    virtual ~MultiTouchHandler() = default;
    virtual void touchesBegan(const TouchSet& t) { (void)t; }
    virtual void touchesMoved(const TouchSet& t) { (void)t; }
    virtual void touchesEnded(const TouchSet& t) { (void)t; }
    virtual void touchesCancelled(const TouchSet& t) { (void)t; }
    virtual Ref* touchOwner() = 0;
};

} // namespace eng

#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {

// Calls a function once when stepped (instant). The call may stop any
// action, this one and the sequence holding it included, or start new ones.
class CallFunc : public ActionInstant {
    friend struct Maker;

  public:
    using Function = std::function<void()>;

    // An empty function makes a call-back that does nothing.
    static CallFunc* create(Function f);
    // Calls `(object->*method)()`. The action holds a reference to `object`
    // for its own life, so the call never lands on a freed object.
    template <class T> static CallFunc* create(T* object, void (T::*method)()) {
        if (!object || !method) return create(Function{});
        CallFunc* c = create([object, method] { (object->*method)(); });
        c->holder_ = object;
        return c;
    }

    void startWithTarget(Node* target) override;
    // Calls at most once per start, whatever t: a sequence under an
    // overshooting ease may pass this point more than once.
    void update(float t) override;
    CallFunc* clone() const override;

  protected:
    explicit CallFunc(Function f) : fn_(std::move(f)) {}

  private:
    Function fn_;
    RefPtr<Ref> holder_;
    bool fired_ = false;
};

} // namespace eng

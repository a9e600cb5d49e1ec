#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {

// Like CallFunc, but the function receives the node the action runs on.
class CallFuncN : public ActionInstant {
    friend struct Maker;

  public:
    using Function = std::function<void(Node*)>;

    static CallFuncN* create(Function f);
    // Calls `(object->*method)(target)`, holding a reference to `object`.
    template <class T> static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        if (!object || !method) return create(Function{});
        CallFuncN* c = create([object, method](Node* n) { (object->*method)(n); });
        c->holder_ = object;
        return c;
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    CallFuncN* clone() const override;

  protected:
    explicit CallFuncN(Function f) : fn_(std::move(f)) {}

  private:
    Function fn_;
    RefPtr<Ref> holder_;
    bool fired_ = false;
};

} // namespace eng

#pragma once
// A full-screen node that can take input: multi-touch (all touches of an
// event, priority 0) or targeted single touches, and the back key.
// Registration follows the layer's life: it registers when it enters the
// running scene with input on, and unregisters when it exits.
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace eng {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TargetedTouchHandler, public MultiTouchHandler, public BackKeyHandler {
    friend struct Maker;

  public:
    static Layer* create();
    bool init() override;
    const char* kind() const override { return "layer"; }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool on);
    TouchMode touchMode() const { return mode_; }
    void setTouchMode(TouchMode m);
    int touchPriority() const { return priority_; }
    void setTouchPriority(int p);
    bool swallowsTouches() const { return swallows_; }
    void setSwallowsTouches(bool s);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setBackKeyEnabled(bool on);

    void onEnter() override;
    void onExit() override;

    // Targeted handlers (OneByOne mode). The default claims nothing.
    bool touchBegan(Touch* t) override {
        (void)t;
        return false;
    }
    // Multi-touch handlers (AllAtOnce mode) come from MultiTouchHandler.
    void backKeyPressed() override {}

    Ref* touchOwner() override { return this; }
    Ref* backKeyOwner() override { return this; }

  protected:
    Layer();
    // Registers with the touch dispatcher as the mode says; menus and layers
    // with their own priority override it.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();
    bool touchRegistered_ = false;

  private:
    void reRegister();
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool swallows_ = true;
    int priority_ = 0;
    TouchMode mode_ = TouchMode::AllAtOnce;
};

} // namespace eng

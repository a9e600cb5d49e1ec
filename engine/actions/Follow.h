#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace eng {

// Keeps a node in the middle of the screen by moving the layer that holds
// it: run on the layer, with the followed node one of its children. Each step
//   layer.x = win.width / 2 - followed.x   (and the same for y unless
//                                           horizontalOnly)
// with no bounds. The action holds the followed node; that reference goes
// when the action stops (removal, or the layer's cleanup), so the pair never
// keeps itself alive. It is done only once nobody else holds the followed
// node.
class Follow : public Action {
    friend struct Maker;

  public:
    static Follow* create(Node* followed, bool horizontalOnly = false);

    double step(double dt) override;
    bool isDone() const override;
    void stop() override;
    Follow* clone() const override;

    Node* followed() const { return followed_.get(); }
    bool horizontalOnly() const { return horizontalOnly_; }

  protected:
    Follow(Node* followed, bool horizontalOnly);

  private:
    RefPtr<Node> followed_;
    bool horizontalOnly_;
};

} // namespace eng

#pragma once
#include "engine/nodes/Node.h"

namespace eng {

// The root of a screen. Its origin is the bottom left of the design frame.
class Scene : public Node {
    friend struct Maker;

  public:
    static Scene* create();
    bool init() override;
    const char* kind() const override { return "scene"; }

  protected:
    Scene();
};

} // namespace eng

#pragma once
// A picture: the engine's sprite under the kit's names. Adds no state;
// starts at (0, 0), scale 1, no tag.
#include "engine/core/Make.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Node;
}

namespace chores {

class VekImage : public eng::Sprite {
  public:
    // Not added anywhere.
    static VekImage* imageAdd(const std::string& file);
    // Added to `parent` at z-order 0, not positioned.
    static VekImage* imageAdd(eng::Node* parent, const std::string& file);
    // Positioned at (x, y) and added to `parent` at z-order 0.
    static VekImage* imageAdd(eng::Node* parent, const std::string& file, float x, float y);

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyScaleX(float s) { setScaleX(s); }
    void applyScaleY(float s) { setScaleY(s); }
    // Loads through the texture cache and shows it; the content size follows.
    void imageChange(const std::string& file) { setImage(file); }

  protected:
    friend struct eng::Maker;
    VekImage() = default;
};

} // namespace chores

#pragma once
// An image node. Its content size is the image's pixel size; a missing
// image gives a 0 x 0 sprite that still positions, scales and runs actions.
#include "engine/nodes/Node.h"
#include "engine/resources/Texture.h"

#include <string>

namespace eng {

class Sprite : public Node {
    friend struct Maker;

  public:
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    const char* kind() const override { return "sprite"; }

    // Swaps the image through the texture cache; the content size follows.
    void setImage(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // The current image file name ("" for none).
    const std::string& imageName() const;

    bool isFlipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipY() const { return flipY_; }
    void setFlipY(bool f) { flipY_ = f; }
    // Additive blending (used by effects).
    bool additive() const { return additive_; }
    void setAdditive(bool a) { additive_ = a; }

  protected:
    Sprite();

  private:
    // Held, so the cache keeps it while the sprite may draw it.
    RefPtr<Texture> texture_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};

} // namespace eng

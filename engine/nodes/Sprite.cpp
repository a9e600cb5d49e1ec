/*
 * Keeps a sprite's content size in step with its texture: both factories and setImage end in
 * setTexture, which changes the two together.
 */
#include "engine/nodes/Sprite.h"

#include "engine/core/Make.h"
#include "engine/platform/Engine.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

namespace eng {

namespace {
// imageName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoImage;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = make<Sprite>();
    s->setImage(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = make<Sprite>();
    s->setTexture(texture);
    return s;
}

void Sprite::setImage(const std::string& file) {
    // Without an engine there is no cache to ask, so the sprite ends up with no image.
    setTexture(Engine::exists() ? Engine::get().textures().get(file) : nullptr);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setContentSize(texture ? texture->size() : Size{});
}

const std::string& Sprite::imageName() const {
    return texture_ ? texture_->name() : kNoImage;
}

} // namespace eng

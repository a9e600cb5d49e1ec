/*
 * Creates sprites from an image file and can hang them under a parent; with a null parent the
 * sprite is still returned, just not attached.
 */
#include "game/kit/VekImage.h"

namespace chores {

VekImage* VekImage::imageAdd(const std::string& file) {
    auto* s = eng::make<VekImage>();
    s->setImage(file);
    return s;
}

VekImage* VekImage::imageAdd(eng::Node* parent, const std::string& file) {
    VekImage* s = imageAdd(file);
    if (parent) parent->addChild(s, 0);
    return s;
}

VekImage* VekImage::imageAdd(eng::Node* parent, const std::string& file, float x, float y) {
    VekImage* s = imageAdd(file);
    s->setPosition(x, y);
    if (parent) parent->addChild(s, 0);
    return s;
}

} // namespace chores

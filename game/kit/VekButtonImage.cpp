/*
 * Builds image buttons from file names and can swap their pictures later. The imageAdd creators
 * all build through make. Those given three images first ask allLoad and return null if one fails,
 * before any item exists; those given two skip that check.
 */
#include "game/kit/VekButtonImage.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

namespace chores {

namespace {
bool loads(const std::string& file) {
    // The exists test comes first so that the engine is fetched only when there is one; without it
    // no file counts as loaded.
    return eng::Engine::exists() && eng::Engine::get().textures().get(file)->valid();
}
} // namespace

bool VekButtonImage::allLoad(const std::string& normal, const std::string& selected,
                             const std::string& disabled) {
    return loads(normal) && loads(selected) && loads(disabled);
}

VekButtonImage* VekButtonImage::make(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, eng::MenuCallback callback) {
    auto* item = eng::make<VekButtonImage>();
    item->setNormalImage(eng::Sprite::create(normal));
    item->setSelectedImage(eng::Sprite::create(selected));
    // The two-image creators pass an empty name here, which leaves the disabled picture unset.
    if (!disabled.empty()) item->setDisabledImage(eng::Sprite::create(disabled));
    item->setCallback(std::move(callback));
    return item;
}

VekButtonImage* VekButtonImage::imageAdd(const std::string& normal, const std::string& selected,
                                         const std::string& disabled) {
    if (!allLoad(normal, selected, disabled)) return nullptr;
    return make(normal, selected, disabled, {});
}

void VekButtonImage::changeNormalImage(const std::string& file) {
    setNormalImage(eng::Sprite::create(file));
}

void VekButtonImage::changeSelectedImage(const std::string& file) {
    setSelectedImage(eng::Sprite::create(file));
}

void VekButtonImage::applyReorder(eng::Node* child, int z) {
    if (child == this)
        setZOrder(z);
    else
        reorderChild(child, z);
}

} // namespace chores

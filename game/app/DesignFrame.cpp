#include "game/app/DesignFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"

namespace chores {

namespace {
constexpr float kInverseDesignWidth = 1.f / 1024.f; // exact: a power of two

eng::Size win() {
    return eng::Engine::exists() ? eng::Engine::get().winSize() : eng::Size{kDesignWidth, kDesignHeight};
}
} // namespace

eng::Vec2 designPoint(float x, float y) {
    const eng::Size w = win();
    return {w.width * kInverseDesignWidth * x, w.height / kDesignHeight * y};
}

float designScaleX() {
    return win().width * kInverseDesignWidth;
}

float designScaleY() {
    return win().height / kDesignHeight;
}

float designScale() {
    return (designScaleX() + designScaleY()) * 0.5f;
}

eng::Sprite* fullScreenBackground(const std::string& file) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(designPoint(512, 384));
    s->setScaleX(designScaleX());
    s->setScaleY(designScaleY());
    return s;
}

} // namespace chores

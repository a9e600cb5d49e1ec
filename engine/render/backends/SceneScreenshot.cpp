/*
 * Draws the engine's running scene into an offscreen renderer kept between calls and saves it as a
 * PNG, replacing that renderer when the frame size changes or its images pile up.
 */
#include "engine/render/backends/SceneScreenshot.h"

#include "engine/platform/Engine.h"
#include "engine/render/backends/SdlRenderer.h"
#include "engine/render/backends/TextCache.h"
#include "engine/resources/TextureCache.h"

#include <cmath>

namespace eng {

SceneCamera::SceneCamera() = default;
// Defined here because unique_ptr can delete SdlRenderer only where the type is complete; the
// header just declares it.
SceneCamera::~SceneCamera() = default;

bool SceneCamera::shoot(const std::string& file) {
    if (!Engine::exists()) return false;
    Engine& e = Engine::get();
    // The frame the host gave the engine; the design frame when it gave none.
    Size s = e.frameSize();
    // Negated so that a NaN side fails the test too.
    if (!(s.width >= 1.f && s.height >= 1.f)) s = e.winSize();
    if (!(s.width >= 1.f && s.height >= 1.f)) s = {1024.f, 768.f};
    const int w = static_cast<int>(std::lround(s.width)), h = static_cast<int>(std::lround(s.height));
    if (renderer_ && (renderer_->outputWidth() != w || renderer_->outputHeight() != h)) renderer_.reset();
    // Null when a side exceeds 16384 or memory runs out; the next call tries again.
    if (!renderer_) renderer_ = SdlRenderer::createOffscreen(w, h, SdlRenderer::Measure::Leave);
    if (!renderer_) return false;
    renderer_->draw(e.runningScene());
    // Kept in a variable, as the renderer may be gone before the return.
    const bool wrote = renderer_->writePng(file);
    // More images than textures: some are of textures restored or released.
    if (renderer_->liveTextureCount() > e.textures().size() + TextCache::kMaxTextures) renderer_.reset();
    return wrote;
}

std::size_t SceneCamera::keptTextures() const {
    return renderer_ ? renderer_->liveTextureCount() : 0;
}

bool writeSceneScreenshot(const std::string& file) {
    return SceneCamera().shoot(file);
}

} // namespace eng

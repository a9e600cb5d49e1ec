#include "engine/render/backends/SceneScreenshot.h"

#include "engine/platform/Engine.h"
#include "engine/render/backends/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool writeSceneScreenshot(const std::string& file) {
    if (!Engine::exists()) return false;
    const Engine& e = Engine::get();
    // The frame the host gave the engine; the design frame when it gave none.
    Size s = e.frameSize();
    if (!(s.width >= 1.f && s.height >= 1.f)) s = e.winSize();
    if (!(s.width >= 1.f && s.height >= 1.f)) s = {1024.f, 768.f};
    auto r =
        SdlRenderer::createOffscreen(static_cast<int>(std::lround(s.width)),
                                     static_cast<int>(std::lround(s.height)), SdlRenderer::Measure::Leave);
    if (!r) return false;
    r->draw(e.runningScene());
    return r->writePng(file);
}

} // namespace eng

#include "hosts/web/CanvasSurface.h"

#include "engine/core/Log.h"
#include "engine/render/backends/SdlRenderer.h"

#include <SDL.h>
#include <emscripten/html5.h>

namespace chores::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kTitle = "Supermarket Chores";

} // namespace

std::unique_ptr<CanvasSurface> CanvasSurface::open(std::string& error) {
    std::unique_ptr<CanvasSurface> s(new CanvasSurface());
    if (!s->make(error)) return nullptr;
    // Returning true from the lost handler keeps the default from being
    // done, which is what lets the browser restore the context later.
    emscripten_set_webglcontextlost_callback(kCanvas, s.get(), EM_FALSE, onLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, s.get(), EM_FALSE, onRestored);
    return s;
}

CanvasSurface::~CanvasSurface() {
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
}

bool CanvasSurface::make(std::string& error) {
    // SDL takes the canvas's CSS size as the window's whenever the size it
    // is asked for differs from it, and then follows the page's resizes;
    // 1 x 1 never matches a page-filling canvas. High DPI: the canvas gets
    // device pixels. An OpenGL window from the start: SDL would otherwise
    // make it again for its WebGL renderer.
    renderer_ =
        eng::SdlRenderer::createWindow(kTitle, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI, &error);
    // What SDL says about making its window (shown, sized, focused) is no
    // news from the page: the game must not take it for coming back from
    // the background.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return renderer_ != nullptr;
}

void CanvasSurface::draw(eng::Scene* scene) {
    if (renderer_ && !lost_) renderer_->draw(scene);
}

void CanvasSurface::restoreGraphics() {
    if (renderer_ && !lost_) renderer_->restoreGraphics();
}

int CanvasSurface::outputWidth() const {
    return renderer_ ? renderer_->outputWidth() : 0;
}

int CanvasSurface::outputHeight() const {
    return renderer_ ? renderer_->outputHeight() : 0;
}

SDL_Window* CanvasSurface::window() const {
    return renderer_ ? renderer_->window() : nullptr;
}

bool CanvasSurface::takeRestored() {
    const bool r = restored_;
    restored_ = false;
    return r;
}

void CanvasSurface::contextLost() {
    lost_ = true;
    eng::log("web: the browser took the drawing context away; the game plays on undrawn");
}

void CanvasSurface::contextRestored() {
    // The old renderer's textures and programs died with the old context:
    // it goes first (it owns SDL's one window, the canvas), then a new one.
    renderer_.reset();
    std::string error;
    if (!make(error)) {
        eng::log("web: the drawing context came back but cannot be drawn on (%s)", error.c_str());
        return;
    }
    lost_ = false;
    restored_ = true;
    eng::log("web: the drawing context is back");
}

int CanvasSurface::onLost(int, const void*, void* user) {
    static_cast<CanvasSurface*>(user)->contextLost();
    return EM_TRUE;
}

int CanvasSurface::onRestored(int, const void*, void* user) {
    static_cast<CanvasSurface*>(user)->contextRestored();
    return EM_TRUE;
}

} // namespace chores::web

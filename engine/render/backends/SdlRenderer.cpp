#include "engine/render/backends/SdlRenderer.h"

#include "engine/core/Geometry.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/PngFile.h"
#include "engine/render/backends/QuadBatch.h"
#include "engine/render/backends/TextCache.h"
#include "engine/resources/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// Marks a texture whose upload failed (too large for the GPU, out of
// memory), so it is not retried every frame; cleared with the handles.
char gUploadFailed;

// The renderer whose real metrics Label uses now, if any.
const SdlRenderer* gMeasuringRenderer = nullptr;

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color tint(const Node& n) {
    const Color3B c = n.displayedColor();
    return {c.r, c.g, c.b, n.displayedOpacity()};
}

// Design points (origin bottom left) to output pixels (origin top left):
// each axis stretched on its own.
AffineTransform designToOutput(int outW, int outH, Size design) {
    const float w = design.width > 0 ? design.width : static_cast<float>(outW);
    const float h = design.height > 0 ? design.height : static_cast<float>(outH);
    AffineTransform t;
    t.a = static_cast<float>(outW) / w;
    t.d = -static_cast<float>(outH) / h;
    t.ty = static_cast<float>(outH);
    return t;
}

// The quad of a w x h rectangle at (x, y) in a node's space.
void rectCorners(const AffineTransform& t, float x, float y, float w, float h, bool flipX, bool flipY,
                 QuadBatch::Corner (&out)[4]) {
    // Texture rows run top down while node space runs bottom up.
    const float u0 = flipX ? 1.f : 0.f, u1 = 1.f - u0;
    const float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
    out[0] = {t.apply({x, y}), u0, vBottom};
    out[1] = {t.apply({x + w, y}), u1, vBottom};
    out[2] = {t.apply({x + w, y + h}), u1, vTop};
    out[3] = {t.apply({x, y + h}), u0, vTop};
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int w, int h,
                                                       std::uint32_t windowFlags, std::string* error,
                                                       Measure measure) {
    auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    SDL_Window* win =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 1),
                         std::max(h, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | windowFlags);
    if (!win) {
        fail("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Whatever SDL offers: a GPU renderer where there is one, else software.
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, 0);
    if (!r) {
        fail("cannot draw into the window");
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(win, nullptr, r, measure));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int w, int h, Measure measure) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, s, r, measure));
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, Measure measure)
    : window_(window), surface_(surface), renderer_(renderer), batch_(std::make_unique<QuadBatch>(renderer)),
      text_(std::make_unique<TextCache>(renderer)) {
    if (measure == Measure::Install) {
        TextCache* text = text_.get();
        Label::setMeasurer([text](const std::string& s, const std::string& font, float size) {
            return text->measure(s, font, size);
        });
        gMeasuringRenderer = this;
        measures_ = true;
    }
}

SdlRenderer::~SdlRenderer() {
    if (measures_ && gMeasuringRenderer == this) {
        Label::setMeasurer(nullptr);
        gMeasuringRenderer = nullptr;
    }
    if (Engine::exists() && Engine::get().renderer() == this) Engine::get().setRenderer(nullptr);
    // Our handles must not outlive the textures they name.
    if (Engine::exists()) {
        Engine::get().textures().forEach([this](Texture& t) {
            if (images_.count(static_cast<SDL_Texture*>(t.rendererHandle))) t.rendererHandle = nullptr;
        });
    }
    destroyImageTextures();
    text_.reset();
    batch_.reset();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::size_t SdlRenderer::liveTextureCount() const {
    return images_.size() + text_->textureCount();
}

void SdlRenderer::destroyImageTextures() {
    for (SDL_Texture* t : images_) SDL_DestroyTexture(t);
    images_.clear();
}

void SdlRenderer::restoreGraphics() {
    batch_->flush();
    if (Engine::exists()) Engine::get().textures().dropRendererHandles();
    destroyImageTextures();
    text_->dropTextures();
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    if (!texture || !texture->valid()) return nullptr;
    void* handle = texture->rendererHandle;
    if (handle == &gUploadFailed) return nullptr;
    if (handle && images_.count(static_cast<SDL_Texture*>(handle))) return static_cast<SDL_Texture*>(handle);
    // Pixels are decoded on first use; a file that fails to decode has none.
    const std::vector<std::uint8_t>& rgba = texture->pixels();
    const int w = texture->pixelWidth();
    const int h = texture->pixelHeight();
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t || SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4) != 0) {
        if (t) SDL_DestroyTexture(t);
        texture->rendererHandle = &gUploadFailed;
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    images_.insert(t);
    texture->rendererHandle = t;
    return t;
}

void SdlRenderer::draw(Scene* scene) {
    render(scene);
    if (window_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::render(Scene* scene) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Size design = Engine::exists() ? Engine::get().winSize() : Size{};
    const AffineTransform root = designToOutput(outW, outH, design);
    textScale_ = std::fabs(root.d);
    if (scene) visit(scene, root);
    batch_->flush();
    // Offscreen the pixels are the product: have them in the surface now.
    if (surface_) SDL_RenderFlush(renderer_);
    text_->endFrame();
}

void SdlRenderer::visit(Node* node, const AffineTransform& parentToOutput) {
    // An invisible node hides its whole subtree.
    if (!node->isVisible()) return;
    const AffineTransform toOutput = parentToOutput.after(node->nodeToParentTransform());
    const std::vector<Node*>& kids = node->children();
    std::size_t i = 0;
    // Children with negative z go under their parent.
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) visit(kids[i], toOutput);

    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        drawSprite(*sprite, toOutput);
    } else if (const auto* label = dynamic_cast<const Label*>(node)) {
        drawLabel(*label, toOutput);
    } else if (const auto* emitter = dynamic_cast<const ParticleSystem*>(node)) {
        drawParticles(*emitter, toOutput);
    } else if (const auto* streak = dynamic_cast<const MotionStreak*>(node)) {
        drawStreak(*streak, parentToOutput);
    }

    for (; i < kids.size(); ++i) visit(kids[i], toOutput);
}

void SdlRenderer::drawSprite(const Sprite& sprite, const AffineTransform& toOutput) {
    Texture* texture = sprite.texture();
    SDL_Texture* t = textureFor(texture);
    if (!t) return;
    const SDL_Color color = tint(sprite);
    if (color.a == 0) return;
    QuadBatch::Corner c[4];
    rectCorners(toOutput, 0, 0, static_cast<float>(texture->pixelWidth()),
                static_cast<float>(texture->pixelHeight()), sprite.isFlipX(), sprite.isFlipY(), c);
    batch_->addQuad(t, sprite.additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, c, color);
}

void SdlRenderer::drawLabel(const Label& label, const AffineTransform& toOutput) {
    const SDL_Color color = tint(label);
    if (color.a == 0 || label.string().empty()) return;
    // Rendered at the output's own scale, so stretched text stays sharp.
    const int px = static_cast<int>(std::lround(label.fontSize() * textScale_));
    const TextCache::Text text = text_->get(label.string(), label.fontName(), px);
    if (!text.texture) return;
    const float k = static_cast<float>(px) > 0 ? label.fontSize() / static_cast<float>(px) : 1.f;
    const float w = static_cast<float>(text.width) * k;
    const float h = static_cast<float>(text.height) * k;
    // Centred in the content box: a label sized by the estimate (made before
    // any renderer existed) still shows its text where its box is.
    const Size box = label.contentSize();
    QuadBatch::Corner c[4];
    rectCorners(toOutput, (box.width - w) * 0.5f, (box.height - h) * 0.5f, w, h, false, false, c);
    batch_->addQuad(text.texture, SDL_BLENDMODE_BLEND, c, color);
}

void SdlRenderer::drawParticles(const ParticleSystem& emitter, const AffineTransform& toOutput) {
    const auto particles = emitter.particles();
    if (particles.empty()) return;
    // Without an image a particle is a flat square of its colour.
    SDL_Texture* t = textureFor(emitter.texture());
    const SDL_BlendMode blend = emitter.additive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const Color3B node = emitter.displayedColor();
    const float nodeAlpha = static_cast<float>(emitter.displayedOpacity()) / 255.f;
    for (const ParticleSystem::Particle& p : particles) {
        const float half = p.size * 0.5f;
        if (!(half > 0.f)) continue;
        // Clockwise in a y-up space.
        const float rad = -p.rotation * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        const Vec2 right{cs, sn}; // half the square's edge along its own x
        const Vec2 up{-sn, cs};
        const SDL_Color color{channel(p.color.r * node.r / 255.f), channel(p.color.g * node.g / 255.f),
                              channel(p.color.b * node.b / 255.f), channel(p.color.a * nodeAlpha)};
        if (color.a == 0) continue;
        const QuadBatch::Corner c[4] = {
            {toOutput.apply(p.position - right - up), 0.f, 1.f},
            {toOutput.apply(p.position + right - up), 1.f, 1.f},
            {toOutput.apply(p.position + right + up), 1.f, 0.f},
            {toOutput.apply(p.position - right + up), 0.f, 0.f},
        };
        batch_->addQuad(t, blend, c, color);
    }
}

void SdlRenderer::drawStreak(const MotionStreak& streak, const AffineTransform& parentToOutput) {
    const auto points = streak.points();
    if (points.size() < 2 || !(streak.strokeWidth() > 0.f)) return;
    SDL_Texture* t = textureFor(streak.texture());
    const SDL_Color base = tint(streak);
    const float half = streak.strokeWidth() * 0.5f;
    std::vector<SDL_Vertex> strip;
    strip.reserve(points.size() * 2);
    Vec2 normal{0.f, 1.f};
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The direction through this point, from its neighbours; a point
        // with none keeps the last direction.
        const Vec2 along = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
        const float len = along.length();
        if (len > 0.f) normal = {-along.y / len, along.x / len};
        const Vec2 p = points[i].position;
        const Vec2 left = parentToOutput.apply(p + normal * half);
        const Vec2 right = parentToOutput.apply(p - normal * half);
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        SDL_Color c = base;
        c.a = channel(points[i].alpha * static_cast<float>(base.a) / 255.f);
        strip.push_back({{left.x, left.y}, c, {0.f, v}});
        strip.push_back({{right.x, right.y}, c, {1.f, v}});
    }
    batch_->addStrip(t, SDL_BLENDMODE_BLEND, strip);
}

bool SdlRenderer::readRgba(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

bool SdlRenderer::writePng(const std::string& path) {
    if (window_) render(Engine::exists() ? Engine::get().runningScene() : nullptr);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const bool read = readRgba(rgba, w, h);
    if (window_) SDL_RenderPresent(renderer_);
    // The frame is opaque whatever the surface kept in its alpha channel.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return read && writeRgbaPng(path, w, h, rgba);
}

SdlRenderer::Pixel SdlRenderer::readPixel(int x, int y) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    std::uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {};
    return {px[0], px[1], px[2], px[3]};
}

} // namespace eng

#include "engine/render/backends/SdlRenderer.h"

#include "engine/core/Geometry.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/GeometryPainter.h"
#include "engine/render/backends/PaintBatch.h"
#include "engine/render/backends/PngFile.h"
#include "engine/render/backends/RasterPainter.h"
#include "engine/render/backends/RasterWorkers.h"
#include "engine/render/backends/TextCache.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <unordered_set>

namespace eng {

namespace {

// Marks a texture whose upload failed (too large for the GPU, out of
// memory), so it is not retried every frame; cleared with the handles.
char gUploadFailed;

// Offscreen pictures stay within 1 GiB of RGBA.
constexpr int kMaxOffscreenSide = 16384;

// The renderer whose real metrics Label uses now, if any.
const SdlRenderer* gMeasuringRenderer = nullptr;

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

PaintColor tint(const Node& n) {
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
                 PaintColor color, PaintVertex (&out)[4]) {
    // Texture rows run top down while node space runs bottom up.
    const float u0 = flipX ? 1.f : 0.f, u1 = 1.f - u0;
    const float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
    out[0] = {t.apply({x, y}), u0, vBottom, color};
    out[1] = {t.apply({x + w, y}), u1, vBottom, color};
    out[2] = {t.apply({x + w, y + h}), u1, vTop, color};
    out[3] = {t.apply({x, y + h}), u0, vTop, color};
}

// Whether a quad of these bounds draws no pixel: the box holds the centre
// of no output pixel (it lies wholly beside the output, or between two
// centres, as a node scaled to nothing does). Every painter covers a pixel
// only when its centre is inside a triangle, and so inside that box.
bool drawsNoPixel(const PaintBatch::Box& b, int outW, int outH) {
    // The first and last column (row) whose centre, at k + 0.5, is in the box.
    const double firstX = std::max(std::ceil(static_cast<double>(b.minX) - 0.5), 0.0),
                 lastX = std::min(std::floor(static_cast<double>(b.maxX) - 0.5), outW - 1.0);
    const double firstY = std::max(std::ceil(static_cast<double>(b.minY) - 0.5), 0.0),
                 lastY = std::min(std::floor(static_cast<double>(b.maxY) - 0.5), outH - 1.0);
    return firstX > lastX || firstY > lastY;
}

PaintBlend blendOf(bool additive) {
    return additive ? PaintBlend::Add : PaintBlend::Normal;
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    // Every node is drawn in order with blending: an OpenGL renderer needs
    // no depth or stencil buffer, which SDL asks for unless told (on a
    // software GPU, a frame's worth of our memory each).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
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
    std::unique_ptr<Painter> painter;
    RasterPainter* raster = nullptr;
    if (isSoftware(r)) {
        auto p = std::make_unique<RasterPainter>();
        raster = p.get();
        painter = std::move(p);
    } else {
        painter = std::make_unique<GeometryPainter>(r);
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(win, r, std::move(painter), raster, measure));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int w, int h, Measure measure) {
    if (w <= 0 || h <= 0 || w > kMaxOffscreenSide || h > kMaxOffscreenSide) return nullptr;
    auto painter = std::make_unique<RasterPainter>();
    try {
        painter->paint(w, h, PaintBatch{});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    RasterPainter* raster = painter.get();
    auto r =
        std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, nullptr, std::move(painter), raster, measure));
    r->offscreenW_ = w;
    r->offscreenH_ = h;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWithPainter(std::unique_ptr<Painter> painter, int w, int h,
                                                            Measure measure) {
    if (!painter || w <= 0 || h <= 0 || w > kMaxOffscreenSide || h > kMaxOffscreenSide) return nullptr;
    auto r =
        std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, nullptr, std::move(painter), nullptr, measure));
    r->offscreenW_ = w;
    r->offscreenH_ = h;
    return r;
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<Painter> painter,
                         RasterPainter* raster, Measure measure)
    : window_(window), renderer_(renderer), painter_(std::move(painter)), raster_(raster),
      text_(std::make_unique<TextCache>(*painter_)) {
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
    // Our handles must not outlive the images they name.
    if (Engine::exists()) {
        Engine::get().textures().forEach([this](Texture& t) {
            if (images_.count(t.rendererHandle)) t.rendererHandle = nullptr;
        });
    }
    // Images and text hold textures of the SDL renderer: gone before it.
    images_.clear();
    text_.reset();
    painter_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int SdlRenderer::outputWidth() const {
    int w = offscreenW_, h = offscreenH_;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = offscreenW_, h = offscreenH_;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

bool SdlRenderer::onScreen() const {
    const char* video = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return video && std::strcmp(video, "offscreen") != 0 && std::strcmp(video, "dummy") != 0;
}

std::size_t SdlRenderer::liveTextureCount() const {
    return images_.size() + text_->textureCount();
}

void SdlRenderer::restoreGraphics() {
    batch_.clear();
    if (Engine::exists()) Engine::get().textures().dropRendererHandles();
    images_.clear();
    lastImage_ = nullptr;
    uploadedBytes_ = 0;
    text_->dropTextures();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
}

PaintImage* SdlRenderer::imageFor(Texture* texture) {
    if (!texture || !texture->valid()) return nullptr;
    void* handle = texture->rendererHandle;
    if (handle == &gUploadFailed) return nullptr;
    // Runs of sprites share an image: the last one found needs no lookup.
    if (handle && lastImage_ && handle == lastImage_->image.get()) {
        lastImage_->lastDrawn = draws_;
        return lastImage_->image.get();
    }
    if (handle) {
        if (auto it = images_.find(handle); it != images_.end()) {
            lastImage_ = &it->second;
            lastImage_->lastDrawn = draws_;
            return lastImage_->image.get();
        }
    }
    if (gathering_) {
        lacking_.push_back(texture);
        return nullptr;
    }
    // Pixels are decoded on first use; a file that fails to decode has none.
    const std::vector<std::uint8_t>& rgba = texture->pixels();
    const int w = texture->pixelWidth();
    const int h = texture->pixelHeight();
    std::unique_ptr<PaintImage> image;
    if (rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        image = painter_->makeImage(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
    if (!image) {
        texture->rendererHandle = &gUploadFailed;
        return nullptr;
    }
    return keepImage(texture, std::move(image), rgba.size());
}

PaintImage* SdlRenderer::keepImage(Texture* texture, std::unique_ptr<PaintImage> image, std::size_t bytes) {
    PaintImage* made = image.get();
    Upload& upload = images_[made];
    upload = {std::move(image), bytes, draws_};
    uploadedBytes_ += bytes;
    texture->rendererHandle = made;
    // A window keeps its images while they are in use, so the texture's copy
    // can go. A picture in memory is mostly made for one screenshot and gone
    // again: the next one would have to decode every image anew.
    if (window_) texture->releasePixels();
    lastImage_ = &upload;
    return made;
}

void SdlRenderer::makeImages(std::vector<Texture*>& textures) {
    std::sort(textures.begin(), textures.end());
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    struct Made {
        Texture::Decoded decoded;
        std::unique_ptr<PaintImage> image;
    };
    std::vector<Made> made(textures.size());
    // Each job touches its own texture and reads nothing another changes.
    // Our rasteriser's images are plain memory, made on any thread; a GPU's
    // are made afterwards on this one, by the walk.
    RasterWorkers::shared().run(RasterWorkers::threads(), static_cast<int>(textures.size()), [&](int i) {
        const Texture& t = *textures[static_cast<std::size_t>(i)];
        Made& m = made[static_cast<std::size_t>(i)];
        try {
            m.decoded = t.decodeAhead();
            if (!raster_) return;
            const bool held = t.holdsPixels();
            const std::vector<std::uint8_t>& rgba = held ? t.pixels() : m.decoded.rgba;
            const int w = held ? t.pixelWidth() : m.decoded.size.width;
            const int h = held ? t.pixelHeight() : m.decoded.size.height;
            if (!rgba.empty() && rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
                m.image = raster_->makeImage(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
        } catch (const std::bad_alloc&) {
            // Left to the walk, which decodes it again on this thread.
            m = Made{};
        }
    });
    // Whatever did not come out (a file that does not decode) the walk makes
    // as it always has, reporting the file and falling back.
    for (std::size_t i = 0; i < textures.size(); ++i) {
        textures[i]->adopt(std::move(made[i].decoded));
        if (made[i].image) {
            const std::size_t bytes = static_cast<std::size_t>(textures[i]->pixelWidth()) *
                                      static_cast<std::size_t>(textures[i]->pixelHeight()) * 4;
            keepImage(textures[i], std::move(made[i].image), bytes);
        }
    }
    textures.clear();
}

void SdlRenderer::keepUploadsInBudget() {
    const std::size_t budget =
        kUploadBudgetFrames * static_cast<std::size_t>(outW_) * static_cast<std::size_t>(outH_) * 4;
    if (!window_ || uploadedBytes_ <= budget || !Engine::exists()) return;
    std::vector<std::pair<std::uint64_t, const void*>> unseen; // last drawn, image
    for (const auto& [key, upload] : images_)
        if (draws_ - upload.lastDrawn >= kUploadIdleFrames) unseen.emplace_back(upload.lastDrawn, key);
    if (unseen.empty()) return;
    std::sort(unseen.begin(), unseen.end());
    std::unordered_set<const void*> dropped;
    for (const auto& [when, key] : unseen) {
        if (uploadedBytes_ <= budget) break;
        const auto it = images_.find(key);
        uploadedBytes_ -= it->second.bytes;
        if (lastImage_ == &it->second) lastImage_ = nullptr;
        images_.erase(it);
        dropped.insert(key);
    }
    // The textures forget the handles; their next draw decodes again.
    Engine::get().textures().forEach([&dropped](Texture& t) {
        if (dropped.count(t.rendererHandle)) t.rendererHandle = nullptr;
    });
}

bool SdlRenderer::dropReleasedImages() {
    if (!Engine::exists()) return false;
    TextureCache& textures = Engine::get().textures();
    if (textures.releases() == releasesSeen_) return false;
    releasesSeen_ = textures.releases();
    std::unordered_set<const void*> used;
    textures.forEach([&used](Texture& t) { used.insert(t.rendererHandle); });
    lastImage_ = nullptr;
    std::erase_if(images_, [this, &used](const auto& image) {
        if (used.count(image.first)) return false;
        uploadedBytes_ -= image.second.bytes;
        return true;
    });
    return true;
}

void SdlRenderer::draw(Scene* scene) {
    render(scene);
    if (window_) present();
}

void SdlRenderer::present() {
    if (raster_) {
        // The frame we rasterised, copied 1:1: the software renderer blits
        // it (same size, no blending) and never sees a triangle.
        const RasterCanvas& c = raster_->canvas();
        if (frame_ && (frameW_ != c.width() || frameH_ != c.height())) {
            SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
        if (!frame_ && c.width() > 0 && c.height() > 0) {
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       c.width(), c.height());
            if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            frameW_ = c.width();
            frameH_ = c.height();
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (frame_ && SDL_UpdateTexture(frame_, nullptr, c.pixels(), static_cast<int>(c.pitch())) == 0)
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::render(Scene* scene) {
    const int outW = outputWidth(), outH = outputHeight();
    batch_.clear();
    const Size design = Engine::exists() ? Engine::get().winSize() : Size{};
    const AffineTransform root = designToOutput(outW, outH, design);
    textScale_ = std::fabs(root.d);
    outW_ = outW;
    outH_ = outH;
    ++draws_;
    const bool released = dropReleasedImages();
    if (scene) {
        // A walk that also notes the images the frame lacks. When it found
        // any (a new screen), they are decoded all at once on the raster
        // workers instead of one after another here, and the frame is walked
        // again with them. Each image is decoded alone, so the pixels are the
        // same in any order.
        lacking_.clear();
        gathering_ = true;
        visit(scene, root);
        gathering_ = false;
        if (!lacking_.empty()) {
            makeImages(lacking_);
            batch_.clear();
            visit(scene, root);
        }
    }
    painter_->paint(outW, outH, batch_);
    // The batch names images that may go before the next frame.
    batch_.clear();
    keepUploadsInBudget();
    if (released) text_->dropUndrawn();
    text_->endFrame();
}

// Short, so the walk takes it in: most nodes are of the class met last.
inline SdlRenderer::Draws SdlRenderer::drawsOf(const Node* node) {
    const std::type_info* type = &typeid(*node);
    if (lastClass_ < classDraws_.size() && classDraws_[lastClass_].type == type)
        return classDraws_[lastClass_].draws;
    return drawsOfNewClass(type, node);
}

void SdlRenderer::visit(Node* node, const AffineTransform& parentToOutput) {
    // An invisible node hides its whole subtree.
    if (!node->isVisible()) return;
    const AffineTransform toOutput = parentToOutput.after(node->nodeToParentTransform());
    const std::vector<Node*>& kids = node->children();
    std::size_t i = 0;
    // Children with negative z go under their parent.
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) visit(kids[i], toOutput);

    switch (drawsOf(node)) {
    case Draws::Sprite:
        drawSprite(static_cast<const Sprite&>(*node), toOutput);
        break;
    case Draws::Label:
        drawLabel(static_cast<const Label&>(*node), toOutput);
        break;
    case Draws::Particles:
        drawParticles(static_cast<const ParticleSystem&>(*node), toOutput);
        break;
    case Draws::Streak:
        drawStreak(static_cast<const MotionStreak&>(*node), parentToOutput);
        break;
    case Draws::Nothing:
        break;
    }

    for (; i < kids.size(); ++i) visit(kids[i], toOutput);
}

SdlRenderer::Draws SdlRenderer::drawsOfNewClass(const std::type_info* type, const Node* node) {
    // Siblings are mostly of one class, so drawsOf() tries the last entry
    // found first. A class is known by the address of its type_info: should
    // one class have two, it just takes two entries.
    for (std::size_t k = 0; k < classDraws_.size(); ++k)
        if (classDraws_[k].type == type) return classDraws_[lastClass_ = k].draws;
    // Asked in the order the walk has always asked, the first that fits.
    Draws draws = Draws::Nothing;
    if (dynamic_cast<const Sprite*>(node))
        draws = Draws::Sprite;
    else if (dynamic_cast<const Label*>(node))
        draws = Draws::Label;
    else if (dynamic_cast<const ParticleSystem*>(node))
        draws = Draws::Particles;
    else if (dynamic_cast<const MotionStreak*>(node))
        draws = Draws::Streak;
    lastClass_ = classDraws_.size();
    classDraws_.push_back({type, draws});
    return draws;
}

void SdlRenderer::drawSprite(const Sprite& sprite, const AffineTransform& toOutput) {
    Texture* texture = sprite.texture();
    if (!texture || !texture->valid()) return;
    const PaintColor color = tint(sprite);
    if (color.a == 0) return;
    PaintVertex c[4];
    // Over the texture's shown size: pixels of another size are stretched
    // to the place the game laid out for them.
    const Size shown = texture->size();
    rectCorners(toOutput, 0, 0, shown.width, shown.height, sprite.isFlipX(), sprite.isFlipY(), color, c);
    // A sprite that draws nothing never has its file decoded: scenes keep
    // much of their art out of sight (shelves further down the aisle, panels
    // waiting to slide in or scaled to nothing until they pop up), and
    // decoding is most of a first picture's cost. A corner that is not
    // finite draws nothing either.
    PaintBatch::Box bounds;
    if (!PaintBatch::bounds(c, bounds) || drawsNoPixel(bounds, outW_, outH_)) return;
    PaintImage* image = imageFor(texture);
    if (!image) return;
    batch_.quad(image, blendOf(sprite.additive()), c, bounds);
}

void SdlRenderer::drawLabel(const Label& label, const AffineTransform& toOutput) {
    const PaintColor color = tint(label);
    if (color.a == 0 || label.string().empty()) return;
    // Rendered at the output's own scale, so stretched text stays sharp.
    const int px = static_cast<int>(std::lround(label.fontSize() * textScale_));
    const TextCache::Text text = text_->get(label.string(), label.fontName(), px);
    if (!text.image) return;
    const float k = static_cast<float>(px) > 0 ? label.fontSize() / static_cast<float>(px) : 1.f;
    const float w = static_cast<float>(text.width) * k;
    const float h = static_cast<float>(text.height) * k;
    // Centred in the content box: a label sized by the estimate (made before
    // any renderer existed) still shows its text where its box is.
    const Size box = label.contentSize();
    PaintVertex c[4];
    rectCorners(toOutput, (box.width - w) * 0.5f, (box.height - h) * 0.5f, w, h, false, false, color, c);
    batch_.quad(text.image, PaintBlend::Normal, c);
}

void SdlRenderer::drawParticles(const ParticleSystem& emitter, const AffineTransform& toOutput) {
    const auto particles = emitter.particles();
    if (particles.empty()) return;
    // Without an image a particle is a flat square of its colour.
    PaintImage* image = imageFor(emitter.texture());
    const PaintBlend blend = blendOf(emitter.additive());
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
        const PaintColor color{channel(p.color.r * node.r / 255.f), channel(p.color.g * node.g / 255.f),
                               channel(p.color.b * node.b / 255.f), channel(p.color.a * nodeAlpha)};
        if (color.a == 0) continue;
        const PaintVertex c[4] = {
            {toOutput.apply(p.position - right - up), 0.f, 1.f, color},
            {toOutput.apply(p.position + right - up), 1.f, 1.f, color},
            {toOutput.apply(p.position + right + up), 1.f, 0.f, color},
            {toOutput.apply(p.position - right + up), 0.f, 0.f, color},
        };
        batch_.quad(image, blend, c);
    }
}

void SdlRenderer::drawStreak(const MotionStreak& streak, const AffineTransform& parentToOutput) {
    const auto points = streak.points();
    if (points.size() < 2 || !(streak.strokeWidth() > 0.f)) return;
    PaintImage* image = imageFor(streak.texture());
    const PaintColor base = tint(streak);
    const float half = streak.strokeWidth() * 0.5f;
    std::vector<PaintVertex> strip;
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
        PaintColor c = base;
        c.a = channel(points[i].alpha * static_cast<float>(base.a) / 255.f);
        strip.push_back({left, 0.f, v, c});
        strip.push_back({right, 1.f, v, c});
    }
    batch_.strip(image, PaintBlend::Normal, strip);
}

bool SdlRenderer::readRgba(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    if (!renderer_) return false; // a painter of the caller's keeps its pixels
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

bool SdlRenderer::writePng(const std::string& path) {
    if (window_) render(Engine::exists() ? Engine::get().runningScene() : nullptr);
    // The frame is opaque whatever the target kept in its alpha channel.
    if (raster_) {
        // Our own frame is packed where it lies, made opaque on the way.
        const RasterCanvas& c = raster_->canvas();
        const bool wrote =
            c.width() > 0 && c.height() > 0 && writeRgbaPng(path, c.width(), c.height(), c.pixels(), true);
        if (window_) present();
        return wrote;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    bool read = false;
    try {
        read = readRgba(rgba, w, h);
    } catch (const std::bad_alloc&) {
        // A frame too large to copy is a picture we cannot write.
    }
    if (window_) present();
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return read && writeRgbaPng(path, w, h, rgba);
}

SdlRenderer::Pixel SdlRenderer::readPixel(int x, int y) {
    if (raster_) {
        const PaintColor p = raster_->canvas().pixel(x, y);
        return {p.r, p.g, p.b, p.a};
    }
    if (!renderer_) return {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    std::uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {};
    return {px[0], px[1], px[2], px[3]};
}

} // namespace eng

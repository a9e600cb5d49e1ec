#pragma once
// The SDL2 drawing back end. One code path draws into either target:
//   window     an SDL window with whatever renderer SDL picks (GPU first);
//   offscreen  a software renderer on a memory surface, which needs no
//              display (screenshots, tests, the benchmark).
//
// The design frame (the engine's winSize(), 1024 x 768 points, origin bottom
// left) is stretched to the output on each axis on its own (exact fit, no
// borders). Every node is drawn as textured triangles through
// SDL_RenderGeometry with its full affine transform; consecutive quads that
// share a texture and blend mode go out in one call.
//
// Textures are uploaded on first draw and kept in Texture::rendererHandle.
// restoreGraphics() drops every GPU texture; they come back on demand.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class Label;
class MotionStreak;
class Node;
class ParticleSystem;
class QuadBatch;
class Sprite;
class TextCache;
class Texture;
struct AffineTransform;

class SdlRenderer final : public Renderer {
  public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Whether this renderer's real text metrics size labels (Label::setMeasurer).
    // The runner's screenshots leave sizes alone so a run's scene dump does
    // not depend on the fonts installed.
    enum class Measure { Install, Leave };

    // A resizable window of w x h (screen coordinates) with `windowFlags`
    // added (e.g. SDL_WINDOW_FULLSCREEN_DESKTOP). Null, with SDL's reason in
    // `error`, when there is no display or no renderer.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int w, int h,
                                                     std::uint32_t windowFlags, std::string* error = nullptr,
                                                     Measure measure = Measure::Install);
    // A w x h pixel surface. Null only when the sizes are not positive or
    // memory runs out.
    static std::unique_ptr<SdlRenderer> createOffscreen(int w, int h, Measure measure = Measure::Install);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black, draws the scene graph, and shows it (window).
    void draw(Scene* scene) override;
    void restoreGraphics() override;

    // The whole output as a PNG. Offscreen: the last frame drawn. Window: the
    // running scene drawn again (a shown back buffer cannot be read back).
    bool writePng(const std::string& path);
    // One output pixel, origin top left; black-transparent outside the output.
    Pixel readPixel(int x, int y);

    // Output size in pixels (the window's drawable size).
    int outputWidth() const;
    int outputHeight() const;
    bool isOffscreen() const { return surface_ != nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // GPU textures alive now (images and text), for tests of restoreGraphics.
    std::size_t liveTextureCount() const;

  private:
    SdlRenderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, Measure measure);

    // Draws `scene` into the target without showing it.
    void render(Scene* scene);
    void visit(Node* node, const AffineTransform& parentToOutput);
    void drawSprite(const Sprite& sprite, const AffineTransform& toOutput);
    void drawLabel(const Label& label, const AffineTransform& toOutput);
    void drawParticles(const ParticleSystem& emitter, const AffineTransform& toOutput);
    void drawStreak(const MotionStreak& streak, const AffineTransform& toOutput);
    // The GPU texture of `texture`, uploaded on first use; null when it has
    // no pixels or the upload failed.
    SDL_Texture* textureFor(Texture* texture);
    void destroyImageTextures();
    bool readRgba(std::vector<std::uint8_t>& rgba, int& w, int& h);

    SDL_Window* window_ = nullptr;   // owned; null offscreen
    SDL_Surface* surface_ = nullptr; // owned; null for a window
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<QuadBatch> batch_;
    std::unique_ptr<TextCache> text_;
    // Every image texture this renderer made: a handle found on a Texture
    // that is not in here belongs to someone else and is not ours to use.
    std::unordered_set<SDL_Texture*> images_;
    float textScale_ = 1.f; // output pixels per design point, vertically
    bool measures_ = false;
};

} // namespace eng

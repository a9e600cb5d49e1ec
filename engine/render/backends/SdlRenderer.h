#pragma once
// The SDL2 drawing back end. One scene walk draws into either target:
//   window     an SDL window with whatever renderer SDL picks (GPU first).
//              A GPU renderer gets textured triangles (GeometryPainter); with
//              SDL's software renderer (no working OpenGL, or
//              SDL_RENDER_DRIVER=software) we rasterise the frame ourselves
//              and SDL only copies it into the window, pixel for pixel.
//   offscreen  our own rasteriser into memory (RasterPainter), which needs
//              no display (screenshots, tests, the benchmark).
//
// Why SDL's software renderer never gets geometry (SDL 2.26): its triangle
// blitter interpolates texel coordinates in 32-bit integers. Measured on one
// triangle mapping texels 0..t across an area of A pixels, the mapping breaks
// as soon as t x A passes 2^28: a 1024-texel image goes wrong on any triangle
// of more than 262,144 pixels (a quarter of a 1366 x 768 frame), and then the
// blitter reads far outside the texture: a crash, or a picture that changes
// from run to run. It also converts coordinates to int unchecked (far-off or
// huge nodes), and redraws a triangle pair that forms an upright rectangle as
// a blit that loses quarter turns. Splitting quads finer would only move the
// limit; our rasteriser has none.
//
// The design frame (the engine's winSize(), 1024 x 768 points, origin bottom
// left) is stretched to the output on each axis on its own (exact fit, no
// borders). Every node is drawn as textured triangles with its full affine
// transform, a quad as two triangles on every path: only SDL's software
// blitter ever needed one cut into four around its centre (to keep it from
// taking an upright pair for a blit), and it is never handed geometry. The
// walk fills a PaintBatch, which the painter draws in one go.
//
// Images are uploaded on first draw and kept in Texture::rendererHandle; in a
// window the texture's own pixels go once uploaded. When the texture cache lets go of
// textures (a scene change), the next draw drops their uploads, and the text
// the new screen does not draw. restoreGraphics() drops every uploaded
// image; they come back on demand.
//
// A window also keeps its uploads within a budget while a screen runs: a
// screen holds all of its art for its whole life (the shop's five floor
// panels, a list book put away, a panel waiting to slide in), but draws a
// few screenfuls of it at a time, and a software GPU keeps every upload in
// our memory. After a frame whose uploads add up to more than
// kUploadBudgetFrames frames' worth of output pixels, those not drawn for
// kUploadIdleFrames frames go, the longest unseen first, until the rest
// fit; an image drawn again is decoded and uploaded anew. Pictures in
// memory keep everything: they are made for a screenshot or two.
#include "engine/render/Renderer.h"
#include "engine/render/backends/PaintBatch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class Label;
class MotionStreak;
class Node;
class Painter;
class ParticleSystem;
class RasterPainter;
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
    // A w x h picture in memory. Null only when a side is not positive or
    // over 16384 pixels (1 GiB of RGBA), or memory runs out.
    static std::unique_ptr<SdlRenderer> createOffscreen(int w, int h, Measure measure = Measure::Install);
    // A w x h target that `painter` draws (tests and benchmarks: a painter
    // that records what it is handed, or one that draws nothing, so the
    // scene walk can be weighed on its own). Nothing can be read back from
    // it. Null when `painter` is null or a side is not positive or over
    // 16384.
    static std::unique_ptr<SdlRenderer> createWithPainter(std::unique_ptr<Painter> painter, int w, int h,
                                                          Measure measure = Measure::Leave);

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
    bool isOffscreen() const { return window_ == nullptr; }
    // Whether frames are rasterised by us (offscreen, or SDL's software
    // renderer in a window) rather than by a GPU.
    bool rasterises() const { return raster_ != nullptr; }
    SDL_Window* window() const { return window_; }
    // SDL's name for the renderer of the window ("opengl", "software", ...);
    // "" offscreen.
    std::string driverName() const;
    // Whether the window is on a screen: without a display SDL still opens
    // windows that nobody sees (its "offscreen" and "dummy" video drivers).
    bool onScreen() const;
    // Uploaded images alive now (images and text), for tests of restoreGraphics.
    std::size_t liveTextureCount() const;
    // Bytes of RGBA the uploaded images (not text) hold now.
    std::size_t uploadedBytes() const { return uploadedBytes_; }

    // The upload budget of a window, in frames of output pixels (4 bytes
    // each), and how many draws an image must have gone unseen before its
    // upload may go to keep it. The idle time covers the animations of the
    // game (frames swapped every half second, loops of a few seconds at 60
    // draws a second), so an image in use is never decoded again and again.
    static constexpr std::size_t kUploadBudgetFrames = 4;
    static constexpr std::uint64_t kUploadIdleFrames = 300;

  private:
    // `renderer` is null offscreen; `raster` is `painter` when it is one.
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<Painter> painter,
                RasterPainter* raster, Measure measure);

    // Draws `scene` into the target without showing it.
    void render(Scene* scene);
    void visit(Node* node, const AffineTransform& parentToOutput);
    // What a node draws as, found by its class.
    enum class Draws : std::uint8_t { Nothing, Sprite, Label, Particles, Streak };
    Draws drawsOf(const Node* node);
    Draws drawsOfNewClass(const std::type_info* type, const Node* node);
    void drawSprite(const Sprite& sprite, const AffineTransform& toOutput);
    void drawLabel(const Label& label, const AffineTransform& toOutput);
    void drawParticles(const ParticleSystem& emitter, const AffineTransform& toOutput);
    void drawStreak(const MotionStreak& streak, const AffineTransform& toOutput);
    // The uploaded image of `texture`, made on first use; null when it has
    // no pixels or the upload failed. While a walk gathers, a texture
    // without an image is only noted in lacking_, and null returned.
    PaintImage* imageFor(Texture* texture);
    // Decodes `textures` side by side on the raster workers (and, when we
    // rasterise, makes their images there too), then keeps what came out.
    void makeImages(std::vector<Texture*>& textures);
    PaintImage* keepImage(Texture* texture, std::unique_ptr<PaintImage> image, std::size_t bytes);
    // Drops the uploads of textures the cache let go of since the last look;
    // true when there were any.
    bool dropReleasedImages();
    // A window's uploads back within the budget (see the top of this file).
    void keepUploadsInBudget();
    // Shows the finished frame in the window.
    void present();
    // A GPU window's frame, read back (our own frame is packed where it lies).
    bool readRgba(std::vector<std::uint8_t>& rgba, int& w, int& h);

    SDL_Window* window_ = nullptr;     // owned; null offscreen
    SDL_Renderer* renderer_ = nullptr; // owned; null offscreen
    int offscreenW_ = 0, offscreenH_ = 0;
    std::unique_ptr<Painter> painter_;
    PaintBatch batch_;                // the frame being walked; empty between frames
    RasterPainter* raster_ = nullptr; // painter_ when we rasterise
    // A software window's copy of the raster canvas, streamed in each frame.
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    std::unique_ptr<TextCache> text_;
    // One image this renderer made, and when it was last drawn.
    struct Upload {
        std::unique_ptr<PaintImage> image;
        std::size_t bytes = 0;       // width x height x 4
        std::uint64_t lastDrawn = 0; // draws_ when it was last drawn
    };
    // Every image this renderer made: a handle found on a Texture that is not
    // in here belongs to someone else and is not ours to use.
    std::unordered_map<const void*, Upload> images_;
    Upload* lastImage_ = nullptr;   // the last image imageFor() found, in images_
    std::size_t uploadedBytes_ = 0; // the sum of images_' bytes
    std::uint64_t draws_ = 0;       // frames walked so far
    std::vector<Texture*> lacking_; // textures the gathering walk found without an image
    // What each node class seen so far draws as, asked of dynamic_cast once
    // a class: a frame walks thousands of nodes of a handful of classes.
    struct ClassDraws {
        const std::type_info* type;
        Draws draws;
    };
    std::vector<ClassDraws> classDraws_;
    std::size_t lastClass_ = 0; // the entry the last node found
    bool gathering_ = false;
    std::uint64_t releasesSeen_ = 0; // TextureCache::releases() at the last look
    float textScale_ = 1.f;          // output pixels per design point, vertically
    int outW_ = 0, outH_ = 0;        // the frame being walked, in pixels
    bool measures_ = false;
};

} // namespace eng

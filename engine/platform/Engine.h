#pragma once
// The engine object: owns the services, the running scene and the frame.
//
// One frame, always in this order:
//   1. apply a pending scene change (old scene exits and is released, and
//      with it every texture nothing else holds);
//   2. deliver the input queued since the last frame;
//   3. unless paused: the scheduler (timers, per-frame updates, actions);
//   4. draw, when a renderer is attached;
//   5. release what nobody holds any more (the autorelease pool), and after
//      a scene change the textures that only the old scene's last
//      references held.
// A paused engine still delivers input. A stopped frame loop runs no frames
// at all; queued input then waits for the loop to start again.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/resources/ImageSizes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The services it hands out, by name only: a file includes the header of
// each service it uses, so a change to one rebuilds only its users.
class ActionManager;
class AssetPaths;
class AudioEngine;
class BackKeyDispatcher;
class Node;
class Notifications;
class PlatformRandom;
class Random;
class Renderer;
class Scene;
class Scheduler;
class SettingsStore;
class TextureCache;
class Touch;
class TouchDispatcher;
enum class TouchPhase;

enum class ResolutionPolicy { ExactFit };

// Everything a host chooses when it creates the engine.
struct EngineConfig {
    std::unique_ptr<AudioDevice> audio;  // null: a recording device
    std::unique_ptr<Clock> clock;        // null: the system clock
    std::string settingsPath;            // empty: in memory only
    std::vector<std::string> assetRoots; // searched in order
    ImageSizes imageSizes;               // the manifest's; empty: every image its file's size
    std::uint64_t seed = 1;              // engine random source
    // Frames counted before this engine: a host that launches the game again
    // in the same session (the runner's relaunch) goes on counting.
    std::uint64_t framesBefore = 0;
};

// Watches engine-level events (the runner's trace).
class EngineObserver {
  public:
    virtual ~EngineObserver() = default;
    virtual void sceneStarted(Scene* scene) { (void)scene; }
    // "paused", "resumed", "stopped", "started"
    virtual void engineState(const char* state) { (void)state; }
};

class Engine {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // Creates the one engine; destroys any earlier one first.
    static Engine& create(EngineConfig config = {});
    static void destroy();
    static bool exists();
    static Engine& get();

    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- scenes ----------------------------------------------------------
    // Both take effect at the start of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_.get(); }
    Scene* pendingScene() const { return next_.get(); }

    // --- time --------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Runs one fixed frame; returns false when the frame loop is stopped.
    bool frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames run since the engine was created, after EngineConfig::framesBefore.
    std::uint64_t frameCount() const { return frameCount_; }

    // --- view and design frame --------------------------------------------
    bool hasView() const { return hasView_; }
    void attachView() { hasView_ = true; }
    // Device pixels of the view.
    void setFrameSize(float w, float h);
    Size frameSize() const { return frame_; }
    void setDesignResolution(float w, float h, ResolutionPolicy policy);
    // Design points: the design resolution once set, else the frame size.
    Size winSize() const { return win_; }
    void setProjection2D() { projection2D_ = true; }
    // View (pixels, origin top left) to world (points, origin bottom left).
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 world) const;
    // The host re-created its drawing surface.
    void restoreGraphics();

    // --- input (queued, delivered at the next frame) ----------------------
    void touchDown(int id, float viewX, float viewY);
    void touchMove(int id, float viewX, float viewY);
    void touchUp(int id, float viewX, float viewY);
    void touchCancel(int id, float viewX, float viewY);
    void backKey();
    std::size_t activeTouches() const { return touches_.size(); }
    static constexpr std::size_t kMaxTouches = 10;

    // --- services ------------------------------------------------------------
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touchDispatcher_; }
    BackKeyDispatcher& backKeyDispatcher() { return *backKeys_; }
    AudioEngine& audio() { return *audio_; }
    SettingsStore& settings() { return *settings_; }
    TextureCache& textures() { return *textures_; }
    AssetPaths& assets() { return *assets_; }
    Random& random() { return *random_; }
    // Separate stream for visual noise (particles), so effects never shift
    // the game's own draws.
    Random& effectsRandom() { return *effectsRandom_; }
    PlatformRandom& platformRandom() { return *platformRandom_; }
    const Clock& clock() const { return *clock_; }
    Notifications& notifications() { return *notifications_; }

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void setObserver(EngineObserver* o) { observer_ = o; }

  private:
    explicit Engine(EngineConfig config);
    struct InputEvent {
        enum Kind { Down, Move, Up, Cancel, Back } kind;
        int id;
        Vec2 view;
    };
    // True when a new scene started.
    bool applySceneChange();
    // The frame over the design resolution, for the texture cache.
    void updateDrawScale();
    void deliverInput();
    void deliverTouch(const InputEvent& e);
    void dispatchOne(TouchPhase phase, Touch* t);

    // Made in this order, destroyed in the reverse one: the texture cache
    // and the sound hold on to the asset paths.
    std::unique_ptr<AssetPaths> assets_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<BackKeyDispatcher> backKeys_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> effectsRandom_;
    std::unique_ptr<PlatformRandom> platformRandom_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Notifications> notifications_;
    Renderer* renderer_ = nullptr;
    EngineObserver* observer_ = nullptr;

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool animating_ = true;
    bool hasView_ = false;
    bool projection2D_ = false;
    Size frame_;
    Size win_;
    Size design_;
    bool hasDesign_ = false;
    std::uint64_t frameCount_ = 0;
    std::vector<InputEvent> input_;
    std::vector<InputEvent> inputScratch_;
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<Touch*> oneTouch_ = std::vector<Touch*>(1, nullptr);
};

// The game-side class name of a node ("HelloWorld"), or "" for the
// engine's own classes.
std::string gameClassName(const Node* node);

} // namespace eng

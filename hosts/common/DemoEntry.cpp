// The native entry points driving the engine demo, shaped like the game's:
// native start creates the application once and runs its launch sequence;
// a later native start only restores graphics and tells the screens.
#include "hosts/common/DemoEntry.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Notifications.h"
#include "engine/resources/SettingsStore.h"
#include "hosts/common/DemoScene.h"

namespace chores::host {

namespace {

constexpr float kDesignW = 1024.f; // design points
constexpr float kDesignH = 768.f;

class DemoApp final : public eng::Application {
  public:
    explicit DemoApp(std::shared_ptr<HostCalls> host) : host_(std::move(host)) {}

    bool applicationDidFinishLaunching() override {
        eng::Engine& e = eng::Engine::get();
        e.audio().playBackgroundMusic("BG_SOUND.m4a", true);
        e.audio().setBackgroundMusicVolume(1.f);
        e.settings().setBool("demo_started", true);
        e.settings().flush();
        e.setProjection2D();
        e.attachView();
        e.setDesignResolution(kDesignW, kDesignH, eng::ResolutionPolicy::ExactFit);
        e.runWithScene(DemoScene::scene(host_));
        return true;
    }

    void applicationDidEnterBackground() override {
        eng::Engine& e = eng::Engine::get();
        e.stopAnimation();
        e.audio().pauseBackgroundMusic();
        e.audio().pauseAllEffects();
    }

    void applicationWillEnterForeground() override {
        eng::Engine& e = eng::Engine::get();
        e.startAnimation();
        e.audio().resumeBackgroundMusic();
        e.audio().resumeAllEffects();
    }

  private:
    std::shared_ptr<HostCalls> host_;
};

class DemoEntry final : public GameEntry {
  public:
    explicit DemoEntry(std::shared_ptr<HostCalls> host) : host_(std::move(host)) {}

    void nativeStart(int width, int height) override {
        eng::Engine& e = eng::Engine::get();
        if (e.hasView()) {
            // The host re-created its surface while we run: nothing new is made.
            e.restoreGraphics();
            e.notifications().post("event_come_to_foreground");
            return;
        }
        e.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        if (!app_) app_ = std::make_unique<DemoApp>(host_);
        app_->run();
    }

    void enterBackground() override {
        if (app_) app_->applicationDidEnterBackground();
    }
    void enterForeground() override {
        if (app_) app_->applicationWillEnterForeground();
    }
    std::vector<std::string> screenClasses() const override { return {"DemoScene"}; }

  private:
    std::shared_ptr<HostCalls> host_;
    std::unique_ptr<DemoApp> app_;
};

} // namespace

std::unique_ptr<GameEntry> makeDemoEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host) {
    // The demo has one screen, so --start DemoScene is the same as no --start,
    // and it has no shopper to choose.
    (void)options;
    return std::make_unique<DemoEntry>(std::move(host));
}

#ifndef CHORES_GAME_HAS_ENTRY
std::unique_ptr<GameEntry> makeGameEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host) {
    return makeDemoEntry(options, std::move(host));
}
#endif

} // namespace chores::host

#include "game/app/GameEntry.h"

#include "engine/platform/Engine.h"
#include "engine/platform/Notifications.h"
#include "game/app/AppShell.h"
#include "game/app/Globals.h"
#include "game/app/ScreenRegistry.h"

namespace chores {

namespace {

class NativeEntry final : public GameEntry {
  public:
    NativeEntry(LaunchOptions options, std::shared_ptr<HostCalls> host)
        : options_(std::move(options)), host_(std::move(host)) {
        HostBridge::setCurrent(host_);
    }

    ~NativeEntry() override {
        // Hand the process back to the classless default, unless another
        // entry installed its own bridge since.
        if (host_ && HostBridge::currentShared() == host_) HostBridge::setCurrent(nullptr);
    }

    void nativeStart(int width, int height) override {
        eng::Engine& e = eng::Engine::get();
        if (e.hasView()) {
            // The surface was re-created while we run: nothing new is made.
            e.restoreGraphics();
            e.notifications().post("event_come_to_foreground");
            e.setProjection2D(); // the engine's default graphics settings
            return;
        }
        e.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        if (app_) return; // a refused launch is not retried
        const SceneFactory first = options_.startClass.empty() ? AppShell::defaultFirstScene()
                                                               : findScreenClass(options_.startClass);
        if (options_.charFlag != 0) char_flag = options_.charFlag;
        app_ = std::make_unique<AppShell>(first);
        app_->run();
    }

    void enterBackground() override {
        if (app_) app_->applicationDidEnterBackground();
    }

    void enterForeground() override {
        if (app_) app_->applicationWillEnterForeground();
    }

    std::vector<std::string> screenClasses() const override {
        std::vector<std::string> names;
        for (const ScreenClass& s : screenClassTable()) names.emplace_back(s.name);
        return names;
    }

  private:
    LaunchOptions options_;
    std::shared_ptr<HostCalls> host_;
    std::unique_ptr<AppShell> app_;
};

} // namespace

std::unique_ptr<GameEntry> makeGameEntry(const LaunchOptions& options, std::shared_ptr<HostCalls> host) {
    return std::make_unique<NativeEntry>(options, std::move(host));
}

} // namespace chores

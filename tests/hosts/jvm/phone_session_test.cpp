// The phone library's session as the native entry points drive it: nothing
// before start, one launch however often the surface comes back, the
// background stopping frames, and nothing at all after shutdown.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Notifications.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/SettingsKeys.h"
#include "game/bridge/HostBridge.h"
#include "game/bridge/RecordingHostBridge.h"
#include "hosts/android/PhoneSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace chores::phone {
namespace {

class PhoneSessionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        eng::Engine::destroy();
        eng::AutoreleasePool::drain();
        HostBridge::setCurrent(nullptr);
    }

    // Every entry point a host may call at any time, with harmless arguments.
    static void callEverything(PhoneSession& s) {
        s.touchBegan(0, 10, 10);
        s.touchMoved(0, 20, 20);
        s.touchEnded(0, 20, 20);
        s.touchCancelled(1, 5, 5);
        s.backKey();
        s.pause();
        s.resume();
        s.frame();
    }

    // Audio events of the live engine from now on.
    void listen() {
        eng::Engine::get().audio().listener = [this](const eng::AudioEvent& e) { audio.push_back(e.kind); };
    }
    std::size_t count(eng::AudioEvent::Kind kind) const {
        std::size_t n = 0;
        for (eng::AudioEvent::Kind k : audio) n += k == kind ? 1 : 0;
        return n;
    }

    eng::test::TempDir dir;
    std::vector<eng::AudioEvent::Kind> audio;
};

TEST_F(PhoneSessionTest, CallsBeforeStartAreIgnored) {
    PhoneSession s;
    callEverything(s);
    EXPECT_FALSE(s.frame());
    EXPECT_FALSE(s.running());
    EXPECT_EQ(s.screenName(), "");
    EXPECT_FALSE(eng::Engine::exists()); // nothing was made on the way
}

TEST_F(PhoneSessionTest, StartLaunchesTheHomeScreenWithTheHostsFolders) {
    const std::string data = dir / "not/yet/there";
    PhoneSession s;
    s.setAssetRoot(dir / "art");
    s.setDataDir(data);
    s.start(1920, 1080);
    ASSERT_TRUE(s.running());
    ASSERT_TRUE(eng::Engine::exists());
    eng::Engine& e = eng::Engine::get();
    EXPECT_EQ(e.assets().roots(), std::vector<std::string>{dir / "art"});
    EXPECT_FLOAT_EQ(e.frameSize().width, 1920);
    EXPECT_FLOAT_EQ(e.winSize().width, 1024); // the design frame, stretched
    EXPECT_TRUE(s.frame());
    EXPECT_EQ(s.screenName(), "HelloWorld");

    // The launch flushed its settings into the data folder, made on the way.
    const std::string file = (std::filesystem::path(data) / PhoneSession::kSettingsFile).string();
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_FALSE(eng::SettingsStore(file).getBool(kOpenMainScreenPopup, true));

    // Folders are fixed once the game runs.
    s.setAssetRoot(dir / "elsewhere");
    s.setDataDir(dir / "elsewhere");
    EXPECT_EQ(e.assets().roots(), std::vector<std::string>{dir / "art"});
    EXPECT_EQ(e.settings().path(), file);
}

TEST_F(PhoneSessionTest, WithoutADataFolderTheSettingsStayInMemory) {
    PhoneSession s;
    s.start(1024, 768);
    ASSERT_TRUE(s.running());
    EXPECT_EQ(eng::Engine::get().settings().path(), "");
    EXPECT_TRUE(s.frame());
}

TEST_F(PhoneSessionTest, ARecreatedSurfaceKeepsTheRunningGame) {
    PhoneSession s;
    s.start(1024, 768);
    s.frame();
    eng::Engine& e = eng::Engine::get();
    eng::Scene* home = e.runningScene();
    ASSERT_NE(home, nullptr);
    int foreground = 0;
    e.notifications().add("event_come_to_foreground", this, [&] { ++foreground; });
    listen();

    for (int surface = 1; surface <= 2; ++surface) {
        s.start(1024, 768);
        EXPECT_EQ(foreground, surface);
        EXPECT_TRUE(s.frame());
        EXPECT_EQ(e.runningScene(), home); // no new home screen
        EXPECT_EQ(eng::Engine::exists() ? &eng::Engine::get() : nullptr, &e);
    }
    EXPECT_EQ(count(eng::AudioEvent::Kind::MusicPlay), 0u); // no second launch
    e.notifications().remove(this);
}

TEST_F(PhoneSessionTest, BackgroundStopsFramesAndSound) {
    PhoneSession s;
    s.start(1024, 768);
    ASSERT_TRUE(s.frame());
    listen();
    s.pause();
    EXPECT_FALSE(s.frame());
    EXPECT_FALSE(s.frame());
    EXPECT_EQ(count(eng::AudioEvent::Kind::MusicPause), 1u);
    EXPECT_EQ(count(eng::AudioEvent::Kind::EffectsPauseAll), 1u);
    s.resume();
    EXPECT_TRUE(s.frame());
    EXPECT_GE(count(eng::AudioEvent::Kind::MusicResume), 1u);
    EXPECT_EQ(count(eng::AudioEvent::Kind::EffectsResumeAll), 1u);
}

TEST_F(PhoneSessionTest, TouchesReachTheEngineInViewPixels) {
    PhoneSession s;
    s.start(2048, 1536);
    s.frame();
    eng::Engine& e = eng::Engine::get();
    struct Step {
        std::function<void()> call;
        std::size_t activeAfter;
    };
    const Step steps[] = {
        {[&] { s.touchBegan(0, 100, 100); }, 1}, {[&] { s.touchBegan(1, 2000, 1500); }, 2},
        {[&] { s.touchMoved(0, 300, 300); }, 2}, {[&] { s.touchEnded(0, 300, 300); }, 1},
        {[&] { s.touchCancelled(1, 0, 0); }, 0}, {[&] { s.touchEnded(7, 1, 1); }, 0}, // never began
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].call();
        EXPECT_EQ(e.activeTouches(), i == 0 ? 0u : steps[i - 1].activeAfter); // queued, not yet delivered
        s.frame();
        EXPECT_EQ(e.activeTouches(), steps[i].activeAfter);
    }
}

TEST_F(PhoneSessionTest, TheHostsBridgeServesTheGameUntilShutdown) {
    auto host = std::make_shared<RecordingHostBridge>(true);
    PhoneSession s;
    s.setHost(host);
    s.start(1024, 768);
    EXPECT_EQ(&HostBridge::current(), host.get());
    s.frame();
    s.backKey(); // home: the host's getInstance
    s.frame();
    EXPECT_EQ(host->count("getInstance"), 1u);

    s.shutdown();
    EXPECT_NE(&HostBridge::current(), host.get()); // no bridge outlives the session
    EXPECT_FALSE(HostBridge::current().callStatic("a/B", "c", "()V"));
    EXPECT_EQ(host->calls.size(), 1u);
}

// A fixed seed seeds what the runner's does (the engine's random source, the
// platform generator, and the clock the game may read), so the same script
// plays the same game on both; a seed that comes after the launch changes
// nothing.
TEST_F(PhoneSessionTest, AFixedSeedDrawsAsTheRunnerDoes) {
    const std::uint64_t seeds[] = {0, 1, 1700000000, std::numeric_limits<std::uint64_t>::max()};
    for (const std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        PhoneSession s;
        s.setSeed(seed);
        s.start(2048, 1152);
        s.setSeed(seed + 1);
        s.start(2048, 1152); // the surface again: no second launch
        ASSERT_TRUE(s.running());
        eng::Engine& e = eng::Engine::get();
        EXPECT_EQ(e.clock().nowSeconds(), static_cast<std::int64_t>(seed));
        eng::Random random(seed);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.random().next(), random.next());
        eng::PlatformRandom platform;
        platform.seed(static_cast<std::uint32_t>(seed));
        EXPECT_EQ(e.platformRandom().next(), platform.next());
        s.shutdown();
    }
}

TEST_F(PhoneSessionTest, NothingRunsAfterShutdown) {
    PhoneSession s;
    s.start(1024, 768);
    s.frame();
    s.shutdown();
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(eng::Engine::exists());
    s.setAssetRoot(dir.path());
    s.start(1024, 768); // not a second game
    callEverything(s);
    s.shutdown();
    EXPECT_FALSE(eng::Engine::exists());
    EXPECT_FALSE(s.frame());
    EXPECT_EQ(s.screenName(), "");
}

TEST_F(PhoneSessionTest, ASessionGoingAwayTakesItsEngineWithIt) {
    {
        PhoneSession s;
        s.start(1024, 768);
        s.frame();
        ASSERT_TRUE(eng::Engine::exists());
    }
    EXPECT_FALSE(eng::Engine::exists());
}

TEST_F(PhoneSessionTest, ANonsenseSurfaceSizeStillLaunches) {
    const int sizes[][2] = {{0, 0}, {-5, 768}, {1024, -1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        PhoneSession s;
        s.start(size[0], size[1]);
        ASSERT_TRUE(s.running());
        EXPECT_TRUE(s.frame());
        EXPECT_EQ(s.screenName(), "HelloWorld");
        EXPECT_FLOAT_EQ(eng::Engine::get().winSize().height, 768);
        s.touchBegan(0, 10, 10); // no division by a zero frame
        s.frame();
    }
}

} // namespace
} // namespace chores::phone

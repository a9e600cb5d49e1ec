// Start-up through the native entry: the launch sequence, surface
// re-creation, background and foreground, the start class, the design frame
// and the scene factory.
#include "engine/nodes/Layer.h"
#include "engine/platform/Notifications.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/AppShell.h"
#include "game/app/DesignFrame.h"
#include "game/app/GameEntry.h"
#include "game/app/SettingsKeys.h"
#include "game/bridge/HostClass.h"
#include "game/bridge/demoClass.h"
#include "tests/support/GameHarness.h"

namespace chores::test {
namespace {

using Kind = eng::AudioEvent::Kind;

// launch() plays the native start on an engine that has no view yet. Calling freshEngine() again
// within a test stands for a new run of the app: the engine is new, but the asset folder and
// settings file are the same, so flushed settings carry over.
class AppTest : public GameHarness {
  protected:
    // A fresh engine has no design resolution yet, as on a phone.
    void SetUp() override {
        GameHarness::SetUp();
        freshEngine();
    }
    void TearDown() override {
        // The entry is a member of this class, so without the reset it would outlive the harness's
        // TearDown and end after it.
        entry.reset();
        GameHarness::TearDown();
    }
    void freshEngine() {
        // Cleared so that indexes such as sounds[0] count from the new engine's first event.
        sounds.clear();
        scenes.clear();
        eng::EngineConfig cfg;
        auto dev = std::make_unique<eng::RecordingAudioDevice>();
        // The plain pointer must be taken before the move below, which leaves `dev` null and
        // passes ownership on through the config.
        device = dev.get();
        cfg.audio = std::move(dev);
        cfg.assetRoots = {assets.path()};
        // The same path on each call, so a second engine reads what the first one flushed.
        cfg.settingsPath = assets / "settings.xml";
        engine = &driver.launch(std::move(cfg));
        engine->setObserver(this);
        engine->audio().listener = [this](const eng::AudioEvent& e) { sounds.push_back({frameCount(), e}); };
    }
    void launch(LaunchOptions options = {}, int w = 1920, int h = 1080) {
        entry = makeGameEntry(options, host);
        entry->nativeStart(w, h);
    }
    // The kinds recorded from index `from` on. Tests take sounds.size() just before an action,
    // which leaves the action's own events, in order.
    std::vector<Kind> kinds(std::size_t from) const {
        std::vector<Kind> out;
        for (std::size_t i = from; i < sounds.size(); ++i) out.push_back(sounds[i].event.kind);
        return out;
    }
    std::unique_ptr<GameEntry> entry;
};

TEST_F(AppTest, LaunchStartsMusicFixesTheFrameAndRunsHome) {
    launch();
    // An ASSERT, because the lines below index the first two events.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].event.kind, Kind::MusicPlay);
    EXPECT_EQ(sounds[0].event.file, "BG_SOUND.m4a");
    EXPECT_TRUE(sounds[0].event.loop);
    EXPECT_EQ(sounds[1].event.kind, Kind::MusicVolume);
    EXPECT_FLOAT_EQ(sounds[1].event.value, 1.f);
    EXPECT_TRUE(engine->hasView());
    EXPECT_EQ(engine->frameSize(), eng::Size(1920, 1080));
    EXPECT_EQ(engine->winSize(), eng::Size(1024, 768));
    EXPECT_EQ(My_ScreenSize, eng::Size(1024, 768));
    EXPECT_EQ(designPoint(512, 384), eng::Vec2(512, 384));
    EXPECT_EQ(designScale(), 1.f);
    // Stretched, not letterboxed: the view's centre is the design centre.
    EXPECT_EQ(engine->convertToGL({960, 540}), eng::Vec2(512, 384));
    // Surface y runs down and design y runs up, so the bottom left corner of the surface is the
    // design origin.
    EXPECT_EQ(engine->convertToGL({0, 1080}), eng::Vec2(0, 0));
    runFrames(1);
    EXPECT_EQ(runningScreen(), "HelloWorld");
}

TEST_F(AppTest, PopupKeyIsFalseAfterEveryLaunch) {
    engine->settings().setBool(kOpenMainScreenPopup, true); // an earlier run reached level select
    ASSERT_TRUE(engine->settings().flush());
    freshEngine();
    // Shows that the true value really came back from the file; without it, the false after
    // launch() would prove nothing.
    ASSERT_TRUE(engine->settings().getBool(kOpenMainScreenPopup));
    launch();
    EXPECT_FALSE(engine->settings().getBool(kOpenMainScreenPopup));
    eng::SettingsStore onDisk(engine->settings().path());
    // A second store on the same path reads the file rather than the engine's memory, and the
    // default of true makes a missing key fail too.
    EXPECT_FALSE(onDisk.getBool(kOpenMainScreenPopup, true));
}

TEST_F(AppTest, RecreatedSurfaceRestoresWithoutASecondApplication) {
    int posted = 0;
    engine->notifications().add("event_come_to_foreground", this, [&] { ++posted; });
    launch();
    runFrames(5);
    eng::Scene* home = engine->runningScene();
    const std::size_t played = soundsOf(Kind::MusicPlay).size();
    // A second start with another size takes the restore path: one foreground event, the same
    // scene, no new music, and a frame still 1920 x 1080 rather than 800 x 600.
    entry->nativeStart(800, 600);
    runFrames(5);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(engine->runningScene(), home);
    EXPECT_EQ(scenes.size(), 1u);
    EXPECT_EQ(soundsOf(Kind::MusicPlay).size(), played);
    EXPECT_EQ(engine->frameSize(), eng::Size(1920, 1080));
    // The callback holds a reference to the local `posted`, so it has to go before the test
    // returns.
    engine->notifications().remove(this);
}

TEST_F(AppTest, BackgroundStopsFramesAndForegroundFollowsTheSoundSwitch) {
    struct Case {
        std::int32_t music;
        Kind lastMusic;
        float effectsVolume;
    };
    // Music resumes first in both rows and the switch is applied after it: on gives a second
    // resume and volume 5, off gives a pause and volume 0.
    for (const Case& c : {Case{1, Kind::MusicResume, 5.f}, Case{0, Kind::MusicPause, 0.f}}) {
        SCOPED_TRACE(c.music);
        launch();
        runFrames(10);
        music = c.music;
        std::size_t from = sounds.size();
        entry->enterBackground();
        EXPECT_EQ(kinds(from), (std::vector<Kind>{Kind::MusicPause, Kind::EffectsPauseAll}));
        const std::uint64_t stoppedAt = frameCount();
        runFrames(30);
        EXPECT_EQ(frameCount(), stoppedAt); // no frame runs in the background
        from = sounds.size();
        entry->enterForeground();
        EXPECT_EQ(kinds(from), (std::vector<Kind>{Kind::MusicResume, Kind::EffectsResumeAll, c.lastMusic,
                                                  Kind::EffectsVolume}));
        EXPECT_FLOAT_EQ(sounds.back().event.value, c.effectsVolume);
        runFrames(1);
        // One frame runs for one asked: the 30 missed in the background are not made up.
        EXPECT_EQ(frameCount(), stoppedAt + 1);
        entry.reset();
        freshEngine();
        // Puts the switch back on, so the next row launches with it on.
        music = 1;
    }
}

TEST_F(AppTest, StartClassPicksTheFirstScreen) {
    launch();
    const std::vector<std::string> names = entry->screenClasses();
    EXPECT_EQ(names, (std::vector<std::string>{"HelloWorld", "LevelScreen", "MarketScene", "RecycleArea",
                                               "FruitCutting", "CleanningView"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        entry.reset();
        freshEngine();
        launch({name, 0});
        runFrames(1);
        EXPECT_EQ(runningScreen(), name);
    }
}

TEST_F(AppTest, UnknownStartClassLaunchesNothing) {
    // The native start still runs here, but it stops before the music, the view and the scene.
    launch({"NoSuchScreen", 0});
    runFrames(3);
    EXPECT_EQ(engine->runningScene(), nullptr);
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(engine->hasView());
}

TEST_F(AppTest, CharFlagOptionSetsTheShopper) {
    launch({"MarketScene", 3});
    EXPECT_EQ(char_flag, 3);
}

TEST_F(AppTest, EntryIsTheProcessBridgeWhileItLives) {
    launch();
    demoClass::ShowFullScreenAd();
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].cls, kHostClass);
    EXPECT_EQ(host->calls[0].method, "displayInterstitial");
    EXPECT_EQ(host->calls[0].signature, "()V");
    entry.reset();
    // The same call as before, yet the count stays at one, since the entry no longer passes it to
    // `host`.
    demoClass::ShowFullScreenAd(); // back to a host without the class
    EXPECT_EQ(host->calls.size(), 1u);
    EXPECT_FALSE(
        HostBridge::current().callStatic(kHostClass, kDisplayInterstitial, kDisplayInterstitialSignature));
}

// --- the scene factory ------------------------------------------------------

struct Probe {
    // Static, so both versions of ProbeLayer share the count and it can be read after a layer is
    // gone. It also lasts between tests, so a test sets it to zero first.
    static inline int destroyed = 0;
    static inline bool fieldsWereZero = false;
};

template <bool Succeeds> class ProbeLayer : public eng::Layer {
  public:
    static eng::Scene* scene() { return makeScene<ProbeLayer>(); }
    // Defaulted rather than written out: value-initialising an object zeroes its storage first
    // only if the class has no user-provided default constructor.
    ProbeLayer() = default;
    ~ProbeLayer() override { ++Probe::destroyed; }
    bool init() override {
        // Read before anything writes to the fields. When Succeeds is false, the line below skips
        // Layer::init altogether.
        Probe::fieldsWereZero = count == 0 && ratio == 0.f && pointer == nullptr;
        return Succeeds && Layer::init();
    }

  private:
    int count;     // no initialiser on purpose: the factory zeroes every field
    float ratio;   // (same)
    void* pointer; // (same)
};

class SceneFactoryTest : public GameHarness {};

TEST_F(SceneFactoryTest, LayerJoinsTheSceneOnlyWhenItsInitialiserSucceeds) {
    Probe::destroyed = 0;
    eng::Scene* ok = ProbeLayer<true>::scene();
    EXPECT_TRUE(Probe::fieldsWereZero);
    ASSERT_EQ(ok->childCount(), 1u);
    EXPECT_EQ(ok->children().front()->zOrder(), 0);
    EXPECT_EQ(ok->children().front()->tag(), eng::Node::kInvalidTag);
    eng::Scene* failed = ProbeLayer<false>::scene();
    EXPECT_EQ(failed->childCount(), 0u);
    // This one is the layer whose init failed; the first layer is still held by its scene.
    EXPECT_EQ(Probe::destroyed, 1);
    engine->runWithScene(failed);
    runFrames(2); // an empty scene runs harmlessly
    EXPECT_EQ(engine->runningScene(), failed);
}

} // namespace
} // namespace chores::test

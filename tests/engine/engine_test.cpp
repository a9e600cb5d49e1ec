// The frame: order of its steps, pause versus a stopped loop, the observer,
// the two random sources, the design frame before and after it is set.
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Shared log that the layer and the renderer below append to, one word and a space per step. It
// outlives each test, so a test clears it just before the part it checks.
std::string gOrder;

// Logs when it enters the scene, gets a touch and is updated. Touch and updates are turned on in
// create(), before the layer has a parent.
class OrderLayer : public Layer {
  public:
    static OrderLayer* create() {
        auto* l = new OrderLayer();
        l->init();
        l->setTouchEnabled(true);
        l->scheduleUpdate();
        l->autorelease();
        return l;
    }
    void onEnter() override {
        Layer::onEnter();
        gOrder += "enter ";
    }
    void touchesBegan(const TouchSet&) override { gOrder += "input "; }
    void update(float) override { gOrder += "update "; }
};

// Draws nothing and only logs that the frame reached its drawing step.
class OrderRenderer : public Renderer {
  public:
    void draw(Scene*) override { gOrder += "draw "; }
};

class Watcher : public EngineObserver {
  public:
    void sceneStarted(Scene*) override { log += "scene "; }
    void engineState(const char* s) override { log += std::string(s) + " "; }
    std::string log;
};

using EngineTest = EngineFixture;

TEST_F(EngineTest, OneFrameRunsSceneChangeInputSchedulerDrawInThatOrder) {
    OrderRenderer r;
    // The renderer lives on this test's stack, so it is taken off the engine again before the test
    // returns.
    engine->setRenderer(&r);
    auto* scene = Scene::create();
    scene->addChild(OrderLayer::create());
    gOrder.clear();
    engine->runWithScene(scene);
    engine->touchDown(0, 1, 1);
    run(1);
    // The layer's update was registered before the scene ran, so it
    // counts from the first frame.
    EXPECT_EQ(gOrder, "enter input update draw ");
    engine->setRenderer(nullptr);
}

TEST_F(EngineTest, PausedEngineDeliversInputButRunsNoUpdates) {
    auto* scene = Scene::create();
    scene->addChild(OrderLayer::create());
    engine->runWithScene(scene);
    // This first frame gets "enter" and the first update out of the way, and clearing the log
    // after it leaves only what the paused frame does.
    run(1);
    engine->pause();
    gOrder.clear();
    engine->touchDown(0, 1, 1);
    run(1);
    EXPECT_EQ(gOrder, "input ");
}

TEST_F(EngineTest, StoppedLoopKeepsInputQueuedUntilItStarts) {
    auto* scene = Scene::create();
    scene->addChild(OrderLayer::create());
    engine->runWithScene(scene);
    run(1);
    engine->stopAnimation();
    gOrder.clear();
    // Sent while the loop is stopped: five runs deliver nothing, and the first one after
    // startAnimation() delivers the touch before the update.
    engine->touchDown(0, 1, 1);
    run(5);
    EXPECT_EQ(gOrder, "");
    engine->startAnimation();
    run(1);
    EXPECT_EQ(gOrder, "input update ");
}

TEST_F(EngineTest, ObserverSeesScenesAndStateChangesOnce) {
    Watcher w;
    // Set before the scene is run, since the log is expected to begin with "scene".
    engine->setObserver(&w);
    engine->runWithScene(Scene::create());
    run(1);
    engine->pause();
    // The second pause changes nothing, so the expected log holds "paused" once.
    engine->pause();
    engine->resume();
    engine->stopAnimation();
    engine->startAnimation();
    EXPECT_EQ(w.log, "scene paused resumed stopped started ");
    engine->setObserver(nullptr);
}

TEST_F(EngineTest, RandomSourcesAreSeededAndIndependent) {
    // a and b share a seed and must agree draw by draw, while c has another seed and must differ
    // at each of the five positions.
    Random a(42), b(42), c(43);
    for (int i = 0; i < 5; ++i) {
        const auto va = a.next();
        EXPECT_EQ(va, b.next());
        EXPECT_NE(va, c.next());
    }
    const auto before = engine->random().next();
    Engine::create({}); // same default seed
    // If both sources shared one stream, the game's next draw would be the 101st instead of the
    // first, and would not match before.
    for (int i = 0; i < 100; ++i) Engine::get().effectsRandom().next();
    EXPECT_EQ(Engine::get().random().next(), before) << "effects must not shift the game's draws";
    // Engine::create() has put a new engine in place of the fixture's, so the fixture's pointer
    // has to follow it.
    engine = &Engine::get();
}

// Callers take its values modulo a count (the trail colours), so they must
// never be negative, and a reseed must start the same sequence again.
TEST_F(EngineTest, PlatformGeneratorRepeatsAfterReseedingAndStaysNonNegative) {
    for (const std::uint32_t s : {0u, 1u, 1000u, 2147483646u, 2147483647u, 4294967295u}) {
        SCOPED_TRACE(s);
        PlatformRandom p;
        p.seed(s);
        std::vector<std::int32_t> drawn;
        for (int i = 0; i < 1000; ++i) drawn.push_back(p.next());
        // In C++ a negative value modulo a count is negative or zero, for example -1 % 5 is -1,
        // which would not do as an index.
        EXPECT_GE(*std::min_element(drawn.begin(), drawn.end()), 0);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), 1000); // not stuck
        p.seed(s);
        // The same seed must replay all 1000 values, and ASSERT stops at the first that differs.
        for (const std::int32_t v : drawn) ASSERT_EQ(p.next(), v);
    }
}

// A watcher sees each value handed out, as the caller gets it; seeding
// draws nothing, and watching changes no draw.
TEST_F(EngineTest, RandomSourcesShowEveryDrawToTheirWatcher) {
    std::vector<std::uint32_t> seen;
    Random watched(7), plain(7);
    watched.onDraw = [&seen](std::uint32_t v) { seen.push_back(v); };
    // Seeded after the watcher is attached, so a draw made by seeding would show up in seen.
    watched.seed(9);
    plain.seed(9);
    EXPECT_TRUE(seen.empty()) << "seeding is not a draw";
    std::vector<std::uint32_t> handed;
    for (int i = 0; i < 3; ++i) handed.push_back(watched.next());
    watched.minusOneToOne(); // the effects' noise is a draw as well
    ASSERT_EQ(seen.size(), 4u);
    // Four draws were seen, three from next() and one from minusOneToOne(). The last is dropped
    // because handed holds only the three.
    seen.pop_back();
    EXPECT_EQ(seen, handed);
    for (const std::uint32_t v : handed) EXPECT_EQ(v, plain.next());

    std::vector<std::int32_t> platformSeen;
    PlatformRandom platform, platformPlain;
    platform.onDraw = [&platformSeen](std::int32_t v) { platformSeen.push_back(v); };
    platform.seed(1000);
    platformPlain.seed(1000);
    EXPECT_TRUE(platformSeen.empty());
    const std::int32_t first = platform.next();
    EXPECT_EQ(first, platformPlain.next());
    EXPECT_EQ(platformSeen, std::vector<std::int32_t>{first});
}

TEST_F(EngineTest, FrameCountGoesOnFromFramesBefore) {
    EngineConfig cfg;
    cfg.framesBefore = 500;
    Engine& e = Engine::create(std::move(cfg));
    engine = &e;
    EXPECT_EQ(e.frameCount(), 500u);
    // Called directly for exactly one frame, which takes the count from 500 to 501.
    e.frame();
    EXPECT_EQ(e.frameCount(), 501u);
}

TEST_F(EngineTest, WinSizeIsTheFrameUntilADesignResolutionIsSet) {
    Engine& e = Engine::create({});
    e.setFrameSize(1920, 1080);
    EXPECT_EQ(e.winSize(), Size(1920, 1080));
    e.setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(e.winSize(), Size(1024, 768));
    // The design resolution changes winSize() only, and the frame keeps its real size.
    EXPECT_EQ(e.frameSize(), Size(1920, 1080));
    engine = &e;
}

} // namespace
} // namespace eng::test

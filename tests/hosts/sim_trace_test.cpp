// The trace writer on a live engine: every audio call, store write, log
// line, host call and engine state as its contract line, stamped with the
// frame it happened on; nothing once detached.
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "hosts/sim/TraceWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

// A game-side screen class, so the scene event has a name to report.
class TraceTestScreen : public eng::Layer {
  public:
    static TraceTestScreen* make() {
        auto* l = new TraceTestScreen();
        l->init();
        l->autorelease();
        return l;
    }
};

class SimTraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = &eng::Engine::create();
        trace.attach(*engine);
    }
    void TearDown() override {
        trace.detach();
        eng::Engine::destroy();
        eng::AutoreleasePool::drain();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(text.str());
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    std::ostringstream text;
    TraceWriter trace{&text};
    eng::Engine* engine = nullptr;
};

TEST_F(SimTraceTest, EachSourceWritesItsContractLine) {
    struct Case {
        const char* name;
        std::function<void(eng::Engine&, TraceWriter&)> act;
        std::string line;
    };
    const Case cases[] = {
        {"music play", [](eng::Engine& e, TraceWriter&) { e.audio().playBackgroundMusic("bg.m4a", true); },
         R"({"frame":0,"ev":"music_play","file":"bg.m4a","loop":true})"},
        {"music pause", [](eng::Engine& e, TraceWriter&) { e.audio().pauseBackgroundMusic(); },
         R"({"frame":0,"ev":"music_pause"})"},
        {"music resume", [](eng::Engine& e, TraceWriter&) { e.audio().resumeBackgroundMusic(); },
         R"({"frame":0,"ev":"music_resume"})"},
        {"music stop", [](eng::Engine& e, TraceWriter&) { e.audio().stopBackgroundMusic(); },
         R"({"frame":0,"ev":"music_stop"})"},
        {"music volume as passed",
         [](eng::Engine& e, TraceWriter&) { e.audio().setBackgroundMusicVolume(0.25f); },
         R"({"frame":0,"ev":"music_volume","value":0.25})"},
        {"effect", [](eng::Engine& e, TraceWriter&) { e.audio().playEffect("pop \"big\".m4a", false); },
         R"({"frame":0,"ev":"effect","file":"pop \"big\".m4a","loop":false,"id":1})"},
        {"looping effect", [](eng::Engine& e, TraceWriter&) { e.audio().playEffect("cart.m4a", true); },
         R"({"frame":0,"ev":"effect","file":"cart.m4a","loop":true,"id":2})"},
        {"effect stop", [](eng::Engine& e, TraceWriter&) { e.audio().stopEffect(2); },
         R"({"frame":0,"ev":"effect_stop","id":2})"},
        {"effects stop all", [](eng::Engine& e, TraceWriter&) { e.audio().stopAllEffects(); },
         R"({"frame":0,"ev":"effects_stop_all"})"},
        {"effects pause all", [](eng::Engine& e, TraceWriter&) { e.audio().pauseAllEffects(); },
         R"({"frame":0,"ev":"effects_pause_all"})"},
        {"effects resume all", [](eng::Engine& e, TraceWriter&) { e.audio().resumeAllEffects(); },
         R"({"frame":0,"ev":"effects_resume_all"})"},
        {"effects volume above 1 stays as passed",
         [](eng::Engine& e, TraceWriter&) { e.audio().setEffectsVolume(5); },
         R"({"frame":0,"ev":"effects_volume","value":5})"},
        {"settings", [](eng::Engine& e, TraceWriter&) { e.settings().setBool("App_Paused", false); },
         R"({"frame":0,"ev":"settings","key":"App_Paused","value":false})"},
        {"log line", [](eng::Engine&, TraceWriter&) { eng::log("MOVE_TAG=%d", 7); },
         R"({"frame":0,"ev":"log","text":"MOVE_TAG=7"})"},
        {"log line keeps inner escapes, drops its newline",
         [](eng::Engine&, TraceWriter&) { eng::log("a\tb \\ \"c\"\n"); },
         R"({"frame":0,"ev":"log","text":"a\tb \\ \"c\""})"},
        {"host", [](eng::Engine&, TraceWriter& t) { t.host("getInstance"); },
         R"({"frame":0,"ev":"host","method":"getInstance"})"},
        {"pause", [](eng::Engine& e, TraceWriter&) { e.pause(); },
         R"({"frame":0,"ev":"engine","state":"paused"})"},
        {"resume", [](eng::Engine& e, TraceWriter&) { e.resume(); },
         R"({"frame":0,"ev":"engine","state":"resumed"})"},
        {"stop", [](eng::Engine& e, TraceWriter&) { e.stopAnimation(); },
         R"({"frame":0,"ev":"engine","state":"stopped"})"},
        {"start", [](eng::Engine& e, TraceWriter&) { e.startAnimation(); },
         R"({"frame":0,"ev":"engine","state":"started"})"},
    };
    for (const Case& c : cases) {
        text.str("");
        c.act(*engine, trace);
        EXPECT_EQ(lines(), std::vector<std::string>{c.line}) << c.name;
    }
}

TEST_F(SimTraceTest, EventsCarryTheFrameTheyHappenOn) {
    engine->frames(3);
    eng::Scene* s = eng::Scene::create();
    s->addChild(eng::Layer::create()); // engine layers have no class name
    s->addChild(TraceTestScreen::make());
    engine->runWithScene(s);
    engine->frames(2);
    engine->audio().playEffect("a.m4a");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{R"({"frame":4,"ev":"scene","name":"TraceTestScreen"})",
                                        R"({"frame":5,"ev":"effect","file":"a.m4a","loop":false,"id":1})"}));
    EXPECT_EQ(trace.lines(), 2u);
}

TEST_F(SimTraceTest, DetachedWriterTracesNothing) {
    trace.detach();
    engine->audio().playEffect("a.m4a");
    engine->settings().setBool("k", true);
    eng::log("quiet");
    engine->pause();
    EXPECT_EQ(text.str(), "");
}

TEST(SimTraceName, ScreenNameFallsBackToTheScene) {
    eng::Engine::create();
    eng::Scene* plain = eng::Scene::create();
    plain->addChild(eng::Layer::create());
    EXPECT_EQ(screenName(plain), "");
    EXPECT_EQ(screenName(nullptr), "");
    eng::Engine::destroy();
    eng::AutoreleasePool::drain();
}

} // namespace
} // namespace chores::sim::test

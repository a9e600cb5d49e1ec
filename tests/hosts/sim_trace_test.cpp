// The trace writer on a live engine: every audio call, store write, log
// line, host call and engine state as its contract line, stamped with the
// frame it happened on, and in a file the moment it happens; nothing once
// detached.
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Notifications.h"
#include "engine/resources/SettingsStore.h"
#include "hosts/sim/TempFolder.h"
#include "hosts/sim/TraceWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

// A game-side screen class, so the scene event has a name to report.
class TraceTestScreen : public eng::Layer {
  public:
    // Hands the release of the new layer to the autorelease pool, so the caller gets a plain
    // pointer that it must not delete. The fixture drains that pool after each test.
    static TraceTestScreen* make() {
        auto* l = new TraceTestScreen();
        l->init();
        l->autorelease();
        return l;
    }
};

// Opens the file afresh on each call, so it sees only what has reached the file, not what a writer
// still holds in its buffer. Binary mode keeps line ends as written, and a file that cannot be
// opened reads as empty.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class SimTraceTest : public ::testing::Test {
  protected:
    // Gives each test a new engine, so frames and effect ids start over. The writer is attached
    // once the engine exists, and without random tracing.
    void SetUp() override {
        engine = &eng::Engine::create();
        trace.attach(*engine);
    }
    // The writer lets go while the engine is still alive, since it is a member and outlasts this
    // call. One test has already detached it by then, so a second detach must do no harm. The pool
    // is drained last.
    void TearDown() override {
        trace.detach();
        eng::Engine::destroy();
        eng::AutoreleasePool::drain();
    }
    // Splits the text at newlines, and the final newline adds no empty entry. A last line without
    // its newline would look the same here, which is why the file test compares raw text instead.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(text.str());
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    // Must stay declared above the writer, which keeps its address: members are destroyed in
    // reverse order, so the stream outlives its user.
    std::ostringstream text;
    TraceWriter trace{&text};
    // Not owned: it points at the engine that create() returns, and Engine::destroy() ends that
    // engine.
    eng::Engine* engine = nullptr;
};

// Each source of events, and the one line it must write.
struct ContractCase {
    const char* name;
    // Gets the writer as well as the engine, because host calls, relaunches and failed checks are
    // reported to the writer directly.
    std::function<void(eng::Engine&, TraceWriter&)> act;
    // The expected line without its newline; the file test adds it.
    std::string line;
};

// The cases form a sequence to be run in order on one fresh engine. Effect ids count up from 1, so
// the looping effect gets 2 and the stop after it names 2; another effect put in earlier would
// shift both. Pause comes before resume and stop before start. No frame is ever run, so each line
// says frame 0.
std::vector<ContractCase> contractCases() {
    return {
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
        {"notification, observed or not",
         [](eng::Engine& e, TraceWriter&) { e.notifications().post("event_come_to_foreground"); },
         R"({"frame":0,"ev":"notify","name":"event_come_to_foreground"})"},
        {"relaunch", [](eng::Engine&, TraceWriter& t) { t.relaunch(); }, R"({"frame":0,"ev":"relaunch"})"},
        {"failed check",
         [](eng::Engine&, TraceWriter& t) { t.expectFailed(7, R"(expected scene == "a", got "b")"); },
         R"({"frame":0,"ev":"expect_failed","line":7,"message":"expected scene == \"a\", got \"b\""})"},
    };
}

TEST_F(SimTraceTest, EachSourceWritesItsContractLine) {
    for (const ContractCase& c : contractCases()) {
        // Empties the stream so the comparison sees this case alone. An action that writes a
        // second line fails just like one that writes none.
        text.str("");
        c.act(*engine, trace);
        EXPECT_EQ(lines(), std::vector<std::string>{c.line}) << c.name;
    }
}

// A trace file holds each line, whole, the moment its event happens: read
// back while the run goes on, it already ends on that line.
TEST_F(SimTraceTest, AFileHasEachLineWholeAsItsEventHappens) {
    // Declared before the writer, so the folder is removed only after the writer with a file in it
    // is gone.
    TempFolder dir{"sim-test"};
    ASSERT_FALSE(dir.path().empty());
    const std::string file = dir.path() + "/trace.jsonl";
    TraceWriter onDisk;
    ASSERT_TRUE(onDisk.openFile(file));
    // The fixture's writer is still attached, so this also needs the engine to serve two writers
    // at once.
    onDisk.attach(*engine);
    std::string want;
    for (const ContractCase& c : contractCases()) {
        c.act(*engine, onDisk);
        want += c.line + "\n";
        // Compares the whole file after each event, so a line held back, cut short or written over
        // shows at once. The file is never closed or flushed by the test before it is read.
        EXPECT_EQ(readFile(file), want) << c.name;
    }
    // Detaches first, so no event can arrive once the file is closed.
    onDisk.detach();
    EXPECT_TRUE(onDisk.closeFile());
    // The parent folders do not exist, and openFile must report that by returning false.
    EXPECT_FALSE(TraceWriter().openFile(dir.path() + "/no/such/trace.jsonl"));
}

TEST_F(SimTraceTest, EventsCarryTheFrameTheyHappenOn) {
    // These three frames write nothing. The scene given to the engine afterwards is reported on
    // the first frame that follows, 3 + 1 = 4, and the effect played after the second carries
    // frame 5.
    engine->frames(3);
    eng::Scene* s = eng::Scene::create();
    s->addChild(eng::Layer::create()); // engine layers have no class name
    // Added second on purpose: the search for a name has to pass over the plain layer before it.
    s->addChild(TraceTestScreen::make());
    engine->runWithScene(s);
    engine->frames(2);
    engine->audio().playEffect("a.m4a");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{R"({"frame":4,"ev":"scene","name":"TraceTestScreen"})",
                                        R"({"frame":5,"ev":"effect","file":"a.m4a","loop":false,"id":1})"}));
    // The writer's own count must agree with the lines found in its stream.
    EXPECT_EQ(trace.lines(), 2u);
}

// Draws are traced only when asked for, each from its source as the caller
// gets it; the effects' noise never is.
TEST_F(SimTraceTest, RandomDrawsOnlyWhenAsked) {
    // These draws also move both sources on, so the copies have to be taken after them to stay in
    // step.
    engine->random().next();
    engine->platformRandom().next();
    EXPECT_EQ(text.str(), "") << "draws traced without being asked for";

    // Copies taken before the writer watches the sources draw what they will.
    eng::Random engineCopy = engine->random();
    // A copy carries the state of its source, so its next draw is the number the original is about
    // to give.
    eng::PlatformRandom platformCopy = engine->platformRandom();
    std::ostringstream drawn;
    TraceWriter withDraws(&drawn);
    withDraws.traceRandom(true);
    withDraws.attach(*engine);
    const std::uint32_t a = engine->random().next();
    const std::int32_t b = engine->platformRandom().next();
    // Drawn while the writer is attached; the exact comparison at the end would show any line it
    // left.
    engine->effectsRandom().next();
    withDraws.detach();
    // Watching must not use up or change a draw: the caller gets the same number as from the
    // unwatched copy.
    EXPECT_EQ(a, engineCopy.next());
    EXPECT_EQ(b, platformCopy.next());
    EXPECT_EQ(drawn.str(), R"({"frame":0,"ev":"random","source":"engine","value":)" + std::to_string(a) +
                               "}\n" + R"({"frame":0,"ev":"random","source":"platform","value":)" +
                               std::to_string(b) + "}\n");
}

// Stirs the sources one after another once the writer is gone, so a hook left behind in any of
// them shows up as text.
TEST_F(SimTraceTest, DetachedWriterTracesNothing) {
    trace.detach();
    engine->audio().playEffect("a.m4a");
    engine->settings().setBool("k", true);
    eng::log("quiet");
    engine->pause();
    engine->notifications().post("event_come_to_foreground");
    // The first writer never watched the random sources, so a second one attaches and detaches
    // with draws on. It shares the same stream, so attaching and detaching must themselves write
    // nothing either.
    TraceWriter withDraws(&text);
    withDraws.traceRandom(true);
    withDraws.attach(*engine);
    withDraws.detach();
    engine->random().next();
    engine->platformRandom().next();
    EXPECT_EQ(text.str(), "");
}

// Needs no writer and so does without the fixture, which means it has to create and destroy the
// engine and drain the pool itself. A scene with nothing but an engine layer gives an empty name.
TEST(SimTraceName, ScreenNameFallsBackToTheScene) {
    eng::Engine::create();
    eng::Scene* plain = eng::Scene::create();
    plain->addChild(eng::Layer::create());
    EXPECT_EQ(screenName(plain), "");
    // A null scene is allowed and gives an empty name as well.
    EXPECT_EQ(screenName(nullptr), "");
    eng::Engine::destroy();
    eng::AutoreleasePool::drain();
}

} // namespace
} // namespace chores::sim::test

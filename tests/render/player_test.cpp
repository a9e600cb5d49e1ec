// The desktop player's parts that need no window: its command line, frame
// pacing, finger ids, the routing of SDL events into the game, and a
// recorded session that the headless runner replays to the same scene.
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "hosts/common/DemoEntry.h"
#include "hosts/desktop/EventRouter.h"
#include "hosts/desktop/FingerIds.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/PlayerOptions.h"
#include "hosts/desktop/SessionRecorder.h"
#include "hosts/sim/SceneDump.h"
#include "hosts/sim/Script.h"
#include "hosts/sim/SimRunner.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace chores::desktop::test {
namespace {

// --- command line --------------------------------------------------------

TEST(PlayerOptions, ReadsEveryOption) {
    // Options take no value, one value or, for --screenshot-after, two: the seconds and then the
    // file.
    const PlayerOptionsParse p = parsePlayerOptions(
        {"--size", "800x600", "--fullscreen", "--assets", "art", "--pack", "pack", "--seed", "42",
         "--verbose", "--record", "s.script", "--start", "DemoScene", "--screenshot-after", "2.5", "a.png"});
    ASSERT_TRUE(p.ok()) << p.error;
    const PlayerOptions& o = p.options;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.assetsDir, "art");
    EXPECT_EQ(o.packDir, "pack");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.recordFile, "s.script");
    EXPECT_EQ(o.startClass, "DemoScene");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_EQ(o.screenshotFile, "a.png");

    const PlayerOptions d = parsePlayerOptions({}).options;
    EXPECT_EQ(d.width, 1024);
    EXPECT_EQ(d.height, 768);
    EXPECT_FALSE(d.seed.has_value());
    // A negative time stands for no screenshot asked for. It cannot come from the command line,
    // where -1 is refused.
    EXPECT_LT(d.screenshotAfter, 0);
}

TEST(PlayerOptions, RefusesBadValuesWithTheOptionNamed) {
    // Some values here get past a careless parser: the C library's unsigned conversions accept
    // "-1" and wrap it, number parsing stops quietly at the letters of "12abc", and "nan" is a
    // valid double that slips through a check for less than zero.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--size", "800"}, "--size"},
        {{"--size", "0x600"}, "--size"},
        {{"--size", "800x99999"}, "--size"},
        {{"--size"}, "--size needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--assets", ""}, "--assets"},
        {{"--pack", ""}, "--pack"},
        {{"--record"}, "--record"},
        {{"--screenshot-after", "2"}, "--screenshot-after"},
        {{"--screenshot-after", "soon", "a.png"}, "--screenshot-after"},
        {{"--screenshot-after", "-1", "a.png"}, "--screenshot-after"},
        {{"--screenshot-after", "nan", "a.png"}, "--screenshot-after"},
        {{"--frobnicate"}, "--frobnicate"},
    };
    for (const auto& c : cases) {
        const PlayerOptionsParse p = parsePlayerOptions(c.args);
        EXPECT_FALSE(p.ok()) << c.args.front();
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
}

TEST(PlayerOptions, HelpEndsTheCommandLineAndExplainsEveryOptionInOneLine) {
    // The third list ends in an option that is refused on its own, so it passes only if parsing
    // stops at --help.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--fullscreen", "--help", "--frobnicate"}}) {
        const PlayerOptionsParse p = parsePlayerOptions(args);
        EXPECT_TRUE(p.ok()) << p.error;
        EXPECT_TRUE(p.options.help) << args.front();
    }

    testing::internal::CaptureStdout();
    const int status = playerMain({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, kExitOk);
    // Each option as the usage and its line show it; the line is
    // "  --name VALUE   what it does".
    const std::string shown[] = {"--size WxH",    "--fullscreen",  "--assets DIR",
                                 "--pack DIR",    "--seed N",      "--verbose",
                                 "--record FILE", "--start CLASS", "--screenshot-after S FILE",
                                 "--help"};
    // The usage is all the text before the first blank line, however many lines it is wrapped
    // over.
    const std::string usage = help.substr(0, help.find("\n\n"));
    EXPECT_EQ(usage.rfind("usage: chores ", 0), 0u) << help;
    std::map<std::string, std::string> explained; // option -> its explanation
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        // Looks for two spaces in a row, starting behind the indent. The single space inside
        // "--size WxH" is no gap, so the name and its value stay together as the key.
        const std::size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        const std::size_t text = line.find_first_not_of(' ', gap);
        explained[line.substr(2, gap - 2)] = text == std::string::npos ? "" : line.substr(text);
    }
    // Checked before the loop because explained[option] adds an empty entry for a missing option.
    // Together the two checks say that the help explains exactly the options listed here.
    EXPECT_EQ(explained.size(), std::size(shown)) << help;
    for (const std::string& option : shown) {
        EXPECT_NE(usage.find("[" + option + "]"), std::string::npos) << option << " not in\n" << usage;
        EXPECT_FALSE(explained[option].empty()) << option << " unexplained in\n" << help;
    }
}

TEST(PlayerOptions, TheNoDisplayMessageIsOneLineNamingTheRunner) {
    const std::string m = noDisplayMessage("x11 not available");
    EXPECT_EQ(m.find('\n'), std::string::npos);
    EXPECT_NE(m.find("x11 not available"), std::string::npos);
    EXPECT_NE(m.find("chores-sim"), std::string::npos);
}

// --- pacing ---------------------------------------------------------------

TEST(FramePacer, RunsWholeFramesOfWallTimeAndDropsAStall) {
    // Elapsed times are given in frames, and each entry of due is what advance() returns for the
    // time at the same place. With 0.6 four times over, the last cut to 0.2: 0.6 gives 0, 1.2
    // gives 1 and leaves 0.2, 0.8 gives 0, and 1.0 gives 1. After a stall of 30 frames five run
    // and the other 25 are forgotten, so the half frame that follows is not enough for another.
    constexpr double f = FramePacer::kFrameSeconds;
    const struct {
        const char* name;
        std::vector<double> elapsed;
        std::vector<int> due;
    } cases[] = {
        {"less than a frame waits", {0.5 * f, 0.4 * f}, {0, 0}},
        {"the rest carries over", {0.6 * f, 0.6 * f, 0.6 * f, 0.2 * f}, {0, 1, 0, 1}},
        {"exactly one frame", {f, f, f}, {1, 1, 1}},
        {"two frames at once", {2.5 * f, 0.5 * f}, {2, 1}},
        {"a stall runs five and owes nothing", {30 * f, 0.5 * f}, {5, 0}},
        {"time going backwards counts as none", {-1.0, 0.5 * f, 0.5 * f}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer p;
        std::vector<int> got;
        for (double e : c.elapsed) got.push_back(p.advance(e));
        EXPECT_EQ(got, c.due);
    }
    FramePacer p;
    EXPECT_EQ(p.advance(0.9 * f), 0);
    // Without the reset the 0.9 would carry over, and 0.9 + 0.5 would make a frame due.
    p.reset();
    EXPECT_EQ(p.advance(0.5 * f), 0);
    EXPECT_NEAR(p.untilNextFrame(), 0.5 * f, 1e-12);
    // Sixty frames of 1/60 s add up to sixty frames, not 59.
    int total = 0;
    // The pacer still holds half a frame from above, so the sum is 60.5 and the half must still be
    // waiting at the end.
    for (int i = 0; i < 60; ++i) total += p.advance(f);
    EXPECT_EQ(total, 60);
}

// --- finger ids -------------------------------------------------------------

TEST(FingerIds, TakeTheSmallestFreeIdAfterTheMouse) {
    // A finger is known by its device and its number together. Id 0 is kept for the mouse, so
    // fingers start at 1.
    FingerIds ids;
    EXPECT_EQ(ids.press({7, 100}), 1);
    EXPECT_EQ(ids.press({7, 200}), 2);
    EXPECT_EQ(ids.press({9, 100}), 3); // another device's finger 100
    EXPECT_EQ(ids.press({7, 100}), 1); // already down
    EXPECT_EQ(ids.lift({7, 100}), 1);
    EXPECT_EQ(ids.lift({7, 100}), -1);
    EXPECT_EQ(ids.find({7, 200}), 2);
    EXPECT_EQ(ids.press({7, 300}), 1); // the freed id comes back first
    // Three fingers are still down here, so the last three presses of this loop find no free id
    // and must leave the table as it is.
    for (int f = 0; f < FingerIds::kMaxFingers; ++f) ids.press({1, f});
    EXPECT_EQ(ids.down().size(), static_cast<std::size_t>(FingerIds::kMaxFingers));
    // With all ids taken a new finger gets -1, the same answer lift() gives for a finger that is
    // not down.
    EXPECT_EQ(ids.press({2, 0}), -1);
}

// --- recording ----------------------------------------------------------------

TEST(SessionRecorder, WritesAScriptTheRunnerReadsWithFramesBetweenEvents) {
    // The recorder is given absolute frame numbers and writes the distance between them: events at
    // 120, 120 and 121 become 120 frames, two events, then 1 frame and the next event. Events of
    // the same frame follow each other with no frames command between them.
    std::ostringstream out;
    SessionRecorder r(out, "first line\nsecond line");
    r.touch(120, SessionRecorder::Touch::Down, 0, {512.f, 384.25f});
    r.touch(120, SessionRecorder::Touch::Move, 0, {520.f, 1.f / 3.f});
    r.touch(121, SessionRecorder::Touch::Up, 0, {-5.f, 2e7f});
    r.back(121);
    r.background(130);
    r.foreground(130);
    r.surface(131);
    r.touch(131, SessionRecorder::Touch::Cancel, 3, {1.f, 2.f});
    // The closing gap is longer than the runner takes in one command, so it has to be split: two
    // commands could hold at most 2 * kMaxFramesPerCommand, and the 5 left over need a third.
    r.finish(131 + 2 * sim::kMaxFramesPerCommand + 5);
    ASSERT_TRUE(r.good());

    const sim::ScriptParse parsed = sim::parseScript(out.str());
    ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << out.str();
    using Op = sim::ScriptCommand::Op;
    std::vector<Op> ops;
    std::int64_t frames = 0;
    for (const auto& c : parsed.commands) {
        ops.push_back(c.op);
        if (c.op == Op::Frames) frames += c.frames;
    }
    // However the gaps are split, the frames must add up to the last frame number, or the replay
    // would drift from the session.
    EXPECT_EQ(frames, 131 + 2 * sim::kMaxFramesPerCommand + 5);
    EXPECT_EQ(ops, (std::vector<Op>{Op::Frames, Op::Down, Op::Move, Op::Frames, Op::Up, Op::Back, Op::Frames,
                                    Op::Background, Op::Foreground, Op::Frames, Op::Surface, Op::Cancel,
                                    Op::Frames, Op::Frames, Op::Frames}));
    const auto& move = parsed.commands[2];
    // A third has no exact decimal form, so this holds only if the recorder writes enough digits,
    // nine for a float, to read the same value back.
    EXPECT_EQ(move.y1, 1.f / 3.f); // bit for bit
    const auto& up = parsed.commands[4];
    EXPECT_EQ(up.x1, -5.f);
    // The 2e7 given above is beyond what the runner accepts and is cut to its limit, while -5,
    // merely outside the screen, is kept.
    EXPECT_EQ(up.y1, static_cast<float>(sim::kMaxCoordinate)); // held inside the runner's limit
    EXPECT_EQ(parsed.commands[11].touchId, 3);
    // Each line of the heading needs its own comment mark; a bare second line would be read as a
    // command.
    EXPECT_EQ(out.str().rfind("# first line\n# second line\n", 0), 0u);
}

// --- event routing ----------------------------------------------------------

struct Seen {
    // The layer and the entry write to this one list, so a test can also check the order between
    // touches and calls to the entry.
    std::vector<std::string> events;
};

// Writes down every touch and back key it gets: "began 0 512,384".
class RecordingLayer final : public eng::Layer {
  public:
    // The layer keeps only the pointer, so `seen` has to outlive the scene the layer is put in.
    static RecordingLayer* create(Seen* seen) {
        auto* l = new RecordingLayer();
        l->seen_ = seen;
        l->init();
        l->setTouchEnabled(true);
        l->setBackKeyEnabled(true);
        l->autorelease();
        return l;
    }
    void touchesBegan(const eng::TouchSet& t) override { note("began", t); }
    void touchesMoved(const eng::TouchSet& t) override { note("moved", t); }
    void touchesEnded(const eng::TouchSet& t) override { note("ended", t); }
    void touchesCancelled(const eng::TouchSet& t) override { note("cancelled", t); }
    void backKeyPressed() override { seen_->events.push_back("back"); }

  private:
    // Writes one line per touch in the set. Rounding to whole points keeps tiny errors from the
    // scaling out of the expected texts.
    void note(const char* what, const eng::TouchSet& touches) {
        for (const eng::Touch* t : touches) {
            const eng::Vec2 p = t->location();
            seen_->events.push_back(std::string(what) + " " + std::to_string(t->id()) + " " +
                                    std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                    std::to_string(static_cast<int>(std::lround(p.y))));
        }
    }
    Seen* seen_ = nullptr;
};

// Stands in for the game: it starts nothing and only writes down what the router asked of it, at
// the moment it asks. Touches, by contrast, show up with the next frame.
class FakeEntry final : public host::GameEntry {
  public:
    explicit FakeEntry(Seen& seen) : seen_(seen) {}
    void nativeStart(int w, int h) override {
        seen_.events.push_back("start " + std::to_string(w) + "x" + std::to_string(h));
    }
    void enterBackground() override { seen_.events.push_back("background"); }
    void enterForeground() override { seen_.events.push_back("foreground"); }
    std::vector<std::string> screenClasses() const override { return {}; }

  private:
    Seen& seen_;
};

// `which` tells a real mouse from the one SDL makes up out of finger events, which carries
// SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// For a size change, d1 and d2 are the new width and height.
SDL_Event window(Uint8 what, int d1 = 0, int d2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
}
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Puts a real engine, with a scene that only listens, behind the router. Events go in through the
// router, the engine delivers touches and back keys on its next frame, and everything ends up in
// `seen`.
class EventRouterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine& e = eng::Engine::create();
        e.setFrameSize(1024, 768);
        // The design size equals the frame size, so a point in the game is a pixel of the frame
        // and only y is turned over: window row 668 is y = 100.
        e.setDesignResolution(1024, 768, eng::ResolutionPolicy::ExactFit);
        eng::Scene* s = eng::Scene::create();
        s->addChild(RecordingLayer::create(&seen));
        e.runWithScene(s);
        // One frame runs before any event, so that the scene is up when the first touch comes.
        e.frame();
        engine = &e;
        router = std::make_unique<EventRouter>(e, entry, 1024, 768, &recorder);
    }
    void TearDown() override {
        // The router refers to the engine and the entry, so it goes first; the pool is drained
        // last, once the engine has let go of the scene.
        router.reset();
        eng::Engine::destroy();
        eng::AutoreleasePool::drain();
    }
    // Routes the events, runs one frame, and returns what the game saw.
    std::vector<std::string> feed(const std::vector<SDL_Event>& events) {
        // Only what these events cause is returned; whatever the list held from earlier steps is
        // dropped.
        seen.events.clear();
        for (const SDL_Event& e : events) router->handle(e);
        engine->frame();
        return seen.events;
    }
    using V = std::vector<std::string>;

    // The order of these members matters: the entry holds a reference to `seen` and the recorder
    // one to `recorded`, so both must be built first and destroyed last.
    Seen seen;
    FakeEntry entry{seen};
    std::ostringstream recorded;
    SessionRecorder recorder{recorded, ""};
    eng::Engine* engine = nullptr;
    std::unique_ptr<EventRouter> router;
};

TEST_F(EventRouterTest, TheLeftMouseButtonIsTouchZeroScaledFromTheWindowToTheFrame) {
    // The window was made half as big as the frame the game started with.
    router->setWindowSize(512, 384);
    EXPECT_EQ(feed({mouseMotion(10, 10)}), V{}); // no button: no touch
    // The scale is 1024 / 512 = 2, so 256, 192 becomes 512, 384 from the top, which is also 384
    // from the bottom.
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONDOWN, 256, 192)}), V{"began 0 512,384"});
    EXPECT_EQ(feed({mouseMotion(0, 0)}), V{"moved 0 0,768"});
    // The left button is still down here: the right one must neither start a touch nor end the one
    // under way.
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
                    mouseButton(SDL_MOUSEBUTTONUP, 512, 384, SDL_BUTTON_RIGHT)}),
              V{});
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONUP, 512, 384)}), V{"ended 0 1024,0"});
    // Mouse events SDL makes up from fingers are not the mouse.
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}), V{});
    // A resize seen through the window event moves the scale with it.
    feed({window(SDL_WINDOWEVENT_SIZE_CHANGED, 2048, 1536)});
    // The scale is now 1024 / 2048 = 0.5, so 1024, 768 lands on 512, 384.
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONDOWN, 1024, 768)}), V{"began 0 512,384"});
}

TEST_F(EventRouterTest, FingersAreTouchesFromOneUpAtFractionsOfTheFrame) {
    // Fractions are taken of the 1024 by 768 frame: 0.75, 0.25 is 768 across and 192 down, which
    // is 768 - 192 = 576 up.
    EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f)}),
              (V{"began 1 256,384", "began 2 768,576"}));
    // Finger 99 was never pressed, so its motion has no touch to move and is dropped.
    EXPECT_EQ(feed({finger(SDL_FINGERMOTION, 78, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 99, 0.f, 0.f)}),
              V{"moved 2 512,384"});
    EXPECT_EQ(feed({finger(SDL_FINGERUP, 77, 0.25f, 0.5f)}), V{"ended 1 256,384"});
    // The mouse alongside a finger: different touches.
    EXPECT_EQ(feed({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 768), finger(SDL_FINGERDOWN, 80, 1.f, 1.f)}),
              (V{"began 0 0,0", "began 1 1024,0"}));
}

TEST_F(EventRouterTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    EXPECT_EQ(feed({key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK)}), (V{"back", "back", "back"}));
    // A held key sends repeats, which must not count as further presses, or holding Escape would
    // go back several screens.
    EXPECT_EQ(feed({key(SDLK_ESCAPE, true), key(SDLK_SPACE), key(SDLK_a)}), V{});
}

TEST_F(EventRouterTest, LeavingTheWindowGoesToTheBackgroundOnceAndCancelsTouches) {
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    // The two "began" lines from the call above are cleared, so the list starts with the way out.
    seen.events.clear();
    router->handle(window(SDL_WINDOWEVENT_MINIMIZED));
    // Being minimized and having no focus are two separate reasons to be away. The second one must
    // not send "background" again, and the game returns only when both are gone.
    router->handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(router->inBackground());
    EXPECT_EQ(seen.events, V{"background"});
    // No input reaches the game while it is away.
    router->handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    router->handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(router->inBackground()); // still without focus
    router->handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(router->inBackground());
    // The cancels were queued on the way out and arrive with the next frame.
    engine->frame();
    // The press made while away is missing here. Entry calls are written at once and the cancels
    // wait for a frame, which is why they come after "foreground".
    EXPECT_EQ(seen.events, (V{"background", "foreground", "cancelled 0 100,100", "cancelled 1 512,384"}));
    // The phone-style suspend events do the same.
    EXPECT_EQ(feed({plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)}),
              (V{"background", "foreground"}));
}

TEST_F(EventRouterTest, ARenderResetStartsTheGameAgainAndQuitEndsThePlayer) {
    // After a reset the renderer's textures can be lost, so the router calls nativeStart again
    // with the frame size; no engine frame is needed for that call to show up.
    EXPECT_EQ(router->handle(plain(SDL_RENDER_DEVICE_RESET)), EventRouter::Outcome::Redraw);
    EXPECT_EQ(router->handle(plain(SDL_RENDER_TARGETS_RESET)), EventRouter::Outcome::Redraw);
    EXPECT_EQ(seen.events, (V{"start 1024x768", "start 1024x768"}));
    EXPECT_EQ(router->handle(plain(SDL_QUIT)), EventRouter::Outcome::Quit);
    EXPECT_EQ(router->handle(window(SDL_WINDOWEVENT_EXPOSED)), EventRouter::Outcome::Redraw);
}

// --- a recorded session replays in the runner ----------------------------------

TEST(PlayerRecording, TheRunnerReplaysARecordedDemoSessionToTheSameScene) {
    // Plays a session through the router with a recorder attached, dumps the scene, then lets the
    // runner play the recorded script and dump again. The two dumps can match only if both sides
    // share seed, clock, frame size and assets, and if the script holds each event at its frame.
    eng::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string scriptFile = dir / "session.script";
    constexpr std::uint64_t kSeed = 77;
    std::string played;
    {
        // The engine as the player makes it for a recording: the runner's
        // clock, seed and asset roots.
        eng::EngineConfig cfg;
        auto audio = std::make_unique<eng::RecordingAudioDevice>();
        // Taken before the device moves into the config; the pointer is good only while the engine
        // lives, so the sounds are read before it is destroyed.
        const eng::RecordingAudioDevice* sound = audio.get();
        cfg.audio = std::move(audio);
        cfg.clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(kSeed));
        cfg.assetRoots = {CHORES_TEST_FIXTURES};
        std::error_code ec;
        // The pack is optional, and the form with an error code returns false for a missing folder
        // instead of throwing.
        if (std::filesystem::is_directory(CHORES_ASSET_PACK, ec)) cfg.assetRoots.push_back(CHORES_ASSET_PACK);
        cfg.seed = kSeed;
        eng::Engine& engine = eng::Engine::create(std::move(cfg));
        engine.platformRandom().seed(static_cast<std::uint32_t>(kSeed));
        auto entry = host::makeDemoEntry({}, nullptr);
        std::ofstream out(scriptFile);
        SessionRecorder recorder(out, "test session");
        entry->nativeStart(800, 600);
        EventRouter router(engine, *entry, 800, 600, &recorder);
        // Window positions are now scaled by 800 / 1000 = 0.8, so the recording has to hold frame
        // positions, not window ones, for the runner to hit the same spots.
        router.setWindowSize(1000, 750); // the window was resized meanwhile
        auto frames = [&](int n) { engine.frames(n); };
        frames(30);
        router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 123, 457));
        frames(1);
        // The last move ends at 123 + 370 = 493 and 457 - 110 = 347, just where the button is let
        // go below.
        for (int i = 1; i <= 10; ++i) {
            router.handle(mouseMotion(123 + 37 * i, 457 - 11 * i));
            frames(1);
        }
        // This finger is never lifted; it is still down when the window is minimized, so the
        // recording also has to carry a touch that ends by being cancelled.
        router.handle(finger(SDL_FINGERDOWN, 4, 0.3f, 0.7f));
        router.handle(mouseButton(SDL_MOUSEBUTTONUP, 493, 347));
        frames(2);
        router.handle(key(SDLK_ESCAPE)); // pauses the demo
        frames(20);
        // No frame runs between this key and the minimizing, so the script must keep the order of
        // two events with the same frame number.
        router.handle(key(SDLK_ESCAPE));
        router.handle(window(SDL_WINDOWEVENT_MINIMIZED));
        frames(10); // nothing runs in the background
        router.handle(window(SDL_WINDOWEVENT_RESTORED));
        frames(15);
        // The play button (512, 200 in the design frame): a fresh screen.
        router.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 549));
        frames(1);
        router.handle(mouseButton(SDL_MOUSEBUTTONUP, 500, 549));
        frames(7);
        // Writes the frames since the last event, here the last seven; without them the replay
        // would stop early and dump an older scene.
        recorder.finish(engine.frameCount());
        played = sim::dumpScene(engine);
        // The button was pressed (its sound played), so the replay has a
        // scene change to get right as well.
        bool pressed = false;
        for (const eng::AudioCall& c : sound->calls) pressed = pressed || c.op == "playEffect";
        EXPECT_TRUE(pressed);
        // The entry goes before the engine it works on, and all of it before the runner starts an
        // engine of its own. The end of this block also closes the script file, so it is complete
        // before the dump command is added to it.
        entry.reset();
        eng::Engine::destroy();
        eng::AutoreleasePool::drain();
    }
    { std::ofstream(scriptFile, std::ios::app) << "dump " << (dir / "replayed.json") << "\n"; }
    std::ostringstream err;
    // The factory itself is passed, so the runner starts the same demo instead of its usual game.
    const int status = sim::simMain(
        {"--seed", std::to_string(kSeed), "--size", "800x600", "--assets", CHORES_TEST_FIXTURES, scriptFile},
        err, host::makeDemoEntry);
    ASSERT_EQ(status, sim::kExitOk) << err.str();
    std::ifstream in(dir / "replayed.json");
    std::string replayed;
    // The dump is a single line; getline takes off the line end, which the string from dumpScene
    // does not have.
    std::getline(in, replayed);
    EXPECT_EQ(replayed, played);
}

} // namespace
} // namespace chores::desktop::test

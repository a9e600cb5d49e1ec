// The scene dump's fields for labels, particle emitters and motion streaks,
// the timers scheduled on each node, and the levels' state: on nodes built
// here, and on the real game through the whole-game script, where every
// timer the game schedules must have a name.
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "game/app/TimerNames.h"
#include "game/screens/SoundFile.h"
#include "hosts/common/GameEntry.h"
#include "hosts/sim/SceneDump.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "tests/hosts/sim_json_reader.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

// What the dump adds after "actions" (and "touch" / "enabled") and before
// "children", as its text: "" when it adds nothing.
std::string addedFields(const std::string& node) {
    // The search from the front finds the node's own "actions", as its children are written last.
    // The search from the back for "children" fits a node without children, which is what the
    // table below makes; with children it would land in a nested node.
    const std::size_t actions = node.find("\"actions\":");
    const std::size_t from = node.find(',', actions);
    const std::size_t children = node.rfind(",\"children\"");
    // When nothing is added, the first comma after the actions value is the one that opens the
    // "children" field, so both positions are equal and the result is "".
    if (actions == std::string::npos || children == std::string::npos || children <= from) return "";
    // The commas on both sides are left out: with commas at 11 and 22 the ten characters from 12
    // to 21 come back.
    return node.substr(from + 1, children - from - 1);
}

// Text that does not parse fails the test but still gives back an empty value, so the caller can
// go on without reading an empty optional.
Json parsed(const std::string& text) {
    const std::optional<Json> j = JsonReader::parse(text);
    EXPECT_TRUE(j.has_value()) << text;
    return j ? *j : Json{};
}

class SimDumpTest : public eng::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = eng::Scene::create();
        engine->runWithScene(scene);
    }
    // `n` in the running scene from the next frame on.
    template <class N> N* added(N* n) {
        // The node comes back in its own type, so a test can go on to call what only that class
        // has, such as Ticker's counter.
        scene->addChild(n);
        return n;
    }

    eng::Scene* scene = nullptr;
};

// Each row holds a function that makes the node, not the node itself, so that its age counts from
// its own turn in the loop.
TEST_F(SimDumpTest, EachKindAddsItsOwnFieldsBeforeTheChildren) {
    struct Row {
        const char* what;
        std::function<eng::Node*()> make;
        // Frames run between adding the node and dumping it, 60 to the second: 0 dumps it before
        // its first update, 12 is 0.2 s and 42 is 0.7 s.
        int frames;
        const char* fields;
    };
    const Row rows[] = {
        {"a sprite adds nothing", [] { return eng::Sprite::create("particle_red4.png"); }, 1, ""},
        {"a label: its font and size", [] { return eng::Label::create("Time:", "Cheeseburger", 30.f); }, 1,
         R"("font":"Cheeseburger","fontSize":30)"},
        {"an emitter before its first frame: emitting, nothing out yet",
         [] { return eng::ParticleSystem::create("particle_burst.plist"); }, 0,
         R"("file":"particle_burst.plist","duration":0.1,"active":true,"particles":0)"},
        // 120 a second for 0.1 s, each living 0.5 s.
        {"the same 0.2 s on: emission over, the twelve still alive",
         [] { return eng::ParticleSystem::create("particle_burst.plist"); }, 12,
         R"("file":"particle_burst.plist","duration":0.1,"active":false,"particles":12)"},
        {"and 0.7 s on: all gone", [] { return eng::ParticleSystem::create("particle_burst.plist"); }, 42,
         R"("file":"particle_burst.plist","duration":0.1,"active":false,"particles":0)"},
        {"an emitter set to emit forever",
         [] {
             eng::ParticleSystem* p = eng::ParticleSystem::create("particle_burst.plist");
             // A duration of -1 keeps the emission going. After 30 frames, 0.5 s at 120 a second,
             // 60 particles are out, and with a life of 0.5 s the count levels off there.
             p->setDuration(-1.f);
             return p;
         },
         30, R"("file":"particle_burst.plist","duration":-1,"active":true,"particles":60)"},
        {"a missing particle file: an empty emitter under that name",
         [] { return eng::ParticleSystem::create("no_such.plist"); }, 1,
         R"("file":"no_such.plist","duration":0,"active":false,"particles":0)"},
        {"an emitter made from no file", [] { return eng::ParticleSystem::createWithDefinition(nullptr); }, 1,
         R"("file":"","duration":0,"active":false,"particles":0)"},
        {"a motion streak: fade, segment, stroke and image",
         [] {
             return eng::MotionStreak::create(0.5f, 3.f, 12.f, {255, 0, 0}, "particle_red4.png");
         },
         1, R"("fade":0.5,"minSeg":3,"stroke":12,"image":"particle_red4.png")"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::Node* n = added(r.make());
        run(r.frames);
        const std::string text = dumpNode(n);
        // The text is compared as it stands, so the order of the fields and the way numbers are
        // written count too.
        EXPECT_EQ(addedFields(text), r.fields) << text;
        // The comparison above sees only a slice of the dump; parsing checks that the whole of it
        // is well-formed.
        parsed(text);
        // Taken out again so that the next row's node is alone in the scene.
        n->removeFromParent();
    }
}

// A node of the engine's own with a method the game never schedules.
class Ticker : public eng::Node {
  public:
    static Ticker* create() {
        auto* t = new Ticker();
        // The pool takes over the reference that new gave, so the node has to be added to a parent
        // before the pool drains.
        t->autorelease();
        return t;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// One entry of a node's "timers" as read back from the dump's text, not from the scheduler.
struct ShownTimer {
    std::string name; // "(null)" for a timer without a name
    // In seconds; 0 for a one-shot, whose wait shows in `due` alone.
    double interval;
    // Firings still to come after the next one: 2 for a timer with three ahead of it, 0 when the
    // next is the last, -1 for no end.
    int repeat;
    // Seconds left until the next firing.
    double due;
};

std::vector<ShownTimer> shownTimers(const eng::Node* n) {
    std::vector<ShownTimer> out;
    // Kept in a local because `timers` points into it for the whole loop.
    const Json node = parsed(dumpNode(n));
    const Json* timers = node.get("timers");
    // No field means no timers, so the caller gets an empty list and no failure.
    if (!timers) return out;
    for (const Json& t : timers->items) {
        // Comparing vectors fixes the order of the keys as well as their names.
        EXPECT_EQ(t.keys(), (std::vector<std::string>{"name", "interval", "repeat", "due"}));
        const Json* name = t.get("name");
        out.push_back({name->type == Json::Type::Null ? "(null)" : name->str, t.get("interval")->num,
                       static_cast<int>(t.get("repeat")->num), t.get("due")->num});
    }
    return out;
}

// Both sides of each firing: a timer every 0.5 s, one firing three times
// 0.25 s apart after 0.5 s, and a one-shot at 1 s.
TEST_F(SimDumpTest, TimersShowTheirIntervalRepeatsAndTimeLeftUntilTheyEnd) {
    eng::Node* n = added(eng::Node::create());
    EXPECT_FALSE(parsed(dumpNode(n)).has("timers")) << "a node without timers dumps as it always did";
    const auto nothing = [](float) {};
    // With a delay of 0 the first firing still waits a full interval, hence the 0.5 due at frame
    // 0.
    n->schedule(nothing, "tick", 0.5f, eng::kRepeatForever, 0.f);
    // A repeat of 2 means three firings: after the delay at 0.5 s, then at 0.75 s and 1 s, which
    // are frames 30, 45 and 60.
    n->schedule(nothing, "thrice", 0.25f, 2, 0.5f);
    n->scheduleOnce(nothing, "once", 1.f);

    struct Row {
        int frame;
        std::vector<ShownTimer> timers;
    };
    // One frame in seconds, the time left on the frame just before a firing (29 and 59).
    const double f = 1.0 / 60.0;
    // At frame 30 "tick" starts a new interval and "thrice" goes from 2 to 1; at 45 it goes to 0.
    // At 60 "thrice" and "once" both fire for the last time and drop out of the list.
    const Row rows[] = {
        {0, {{"tick", 0.5, -1, 0.5}, {"thrice", 0.25, 2, 0.5}, {"once", 0, 0, 1}}},
        {29, {{"tick", 0.5, -1, f}, {"thrice", 0.25, 2, f}, {"once", 0, 0, 0.5 + f}}},
        {30, {{"tick", 0.5, -1, 0.5}, {"thrice", 0.25, 1, 0.25}, {"once", 0, 0, 0.5}}},
        {45, {{"tick", 0.5, -1, 0.25}, {"thrice", 0.25, 0, 0.25}, {"once", 0, 0, 0.25}}},
        {59, {{"tick", 0.5, -1, f}, {"thrice", 0.25, 0, f}, {"once", 0, 0, f}}},
        {60, {{"tick", 0.5, -1, 0.5}}},
    };
    int ran = 0;
    for (const Row& r : rows) {
        // The rows give frames since the start while run() takes a number of frames, so only the
        // difference is run: 29, then 1, 15, 14 and 1.
        run(r.frame - ran);
        ran = r.frame;
        SCOPED_TRACE("after frame " + std::to_string(r.frame));
        const std::vector<ShownTimer> got = shownTimers(n);
        // Stops the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(got.size(), r.timers.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, r.timers[i].name);
            EXPECT_NEAR(got[i].interval, r.timers[i].interval, 1e-6) << got[i].name;
            EXPECT_EQ(got[i].repeat, r.timers[i].repeat) << got[i].name;
            // The time left is the outcome of up to 60 frame steps, so it gets a wider tolerance
            // than the interval.
            EXPECT_NEAR(got[i].due, r.timers[i].due, 1e-5) << got[i].name;
        }
    }
    // By frame 60 "tick" is the one timer left, so taking it off empties the node's list.
    n->unschedule("tick");
    EXPECT_FALSE(parsed(dumpNode(n)).has("timers")) << "the last timer gone, the field goes too";
}

TEST_F(SimDumpTest, TimersGoByTheMethodTheGameNamesElseNull) {
    Ticker* t = added(Ticker::create());
    t->schedule(&Ticker::tick, 0.5f);
    // The name goes with the scheduled method and not with the node's class: a Ticker shows
    // SoundFile::star.
    t->scheduleOnce(&SoundFile::star, 2.f);
    const std::vector<ShownTimer> got = shownTimers(t);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "(null)");
    EXPECT_EQ(got[1].name, "SoundFile::star");
    // 30 frames are 0.5 s, enough for one tick and well short of the 2 s timer.
    run(30);
    EXPECT_EQ(t->ticks, 1) << "the dump only reads: the timer still fires";
}

// --- the real game ------------------------------------------------------------

// Looks at every node of the scene every frame, as a renderer is handed it,
// and notes the names of the timers found on them.
class TimerWatch final : public eng::Renderer {
  public:
    void draw(eng::Scene* scene) override {
        if (scene) visit(scene);
    }
    std::set<std::string> named;
    // emplace leaves an existing entry alone, so the frame stays that of the first sighting.
    std::map<std::string, std::uint64_t> unnamed; // class of the node -> first frame seen

  private:
    void visit(const eng::Node* n) {
        for (const eng::Scheduler::TimerInfo& t : eng::Engine::get().scheduler().timersOf(n)) {
            const std::string name = timerName(t.key);
            // An empty name from timerName means that the key is not among those it knows.
            if (!name.empty())
                named.insert(name);
            else
                unnamed.emplace(eng::gameClassName(n) + " " + n->kind(), eng::Engine::get().frameCount());
        }
        for (const eng::Node* c : n->children()) visit(c);
    }
};

// The game's scripts once for the suite, the watch over every frame of
// each, and a dump at each picture of the whole-game one.
class SimDumpGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Both objects have to exist before the first play(), whose hook and entry reach them
        // through the static pointers.
        dumps_ = new std::map<std::string, Json>();
        watch_ = new TimerWatch();
        // Only this run stores dumps, so a picture of the same name in a later script cannot
        // replace one of these.
        play({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/game.script"}, true);
        // Those show what the whole game does not: a piece spat back, a
        // bomb swiped, every level left by its back key.
        play({"--seed", "1", CHORES_REPO_DIR "/scripts/sim/recycle.script"}, false);
        play({"--start", "FruitCutting", "--seed", "1", CHORES_REPO_DIR "/scripts/sim/fruit-bomb.script"},
             false);
        play({CHORES_REPO_DIR "/scripts/sim/flow.script"}, false);
    }
    static void play(const std::vector<std::string>& args, bool dumpPictures) {
        // The hook is handed the picture's file name while the script stands at that moment, so
        // the dump shows the scene of that very frame.
        setScreenshotHook([dumpPictures](const std::string& file) {
            if (dumpPictures) (*dumps_)[file] = parsed(dumpScene(eng::Engine::get()));
            return true;
        });
        const auto entry = [](const host::LaunchOptions& o, std::shared_ptr<host::HostCalls> h) {
            // Set from inside the entry because the engine to watch belongs to the run that
            // simMain starts; the one watch gathers names over all four runs.
            eng::Engine::get().setRenderer(watch_);
            return host::makeGameEntry(o, std::move(h));
        };
        std::ostringstream err;
        EXPECT_EQ(simMain(args, err, entry), kExitOk) << args.back() << ": " << err.str();
        // Cleared after each run, as the hook writes to dumps_, which the suite deletes at its
        // end.
        setScreenshotHook(nullptr);
    }
    static void TearDownTestSuite() {
        delete dumps_;
        delete watch_;
        dumps_ = nullptr;
        watch_ = nullptr;
    }
    // The level layer's state at the picture `file`.
    static std::map<std::string, double> numbersAt(const std::string& file) {
        // Keeps the numeric fields only; arrays are read with arrayAt. Without a state the map is
        // empty, and the test then fails on the first name it looks up.
        std::map<std::string, double> out;
        const Json* s = stateAt(file);
        if (s)
            for (const auto& [k, v] : s->fields)
                if (v.type == Json::Type::Number) out[k] = v.num;
        return out;
    }
    static std::vector<double> arrayAt(const std::string& file, const std::string& name) {
        std::vector<double> out;
        const Json* s = stateAt(file);
        if (const Json* a = s ? s->get(name) : nullptr)
            for (const Json& v : a->items) out.push_back(v.num);
        return out;
    }
    static const Json* stateAt(const std::string& file) {
        const auto d = dumps_->find(file);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null return below ends the lookup.
        EXPECT_NE(d, dumps_->end()) << file;
        if (d == dumps_->end()) return nullptr;
        const Json* root = d->second.get("root");
        if (!root || !root->get("children") || root->get("children")->items.empty()) return nullptr;
        // The level layer is the scene's first child. The pointer leads into dumps_ and holds
        // until the suite is torn down; it is null when that child has no state.
        return root->get("children")->items.front().get("state");
    }
    static std::map<std::string, Json>* dumps_;
    static TimerWatch* watch_;
};
std::map<std::string, Json>* SimDumpGameTest::dumps_ = nullptr;
TimerWatch* SimDumpGameTest::watch_ = nullptr;

// Walks the whole tree and adds to the one counter passed by reference.
void collectStates(const Json& node, int& count) {
    if (node.has("state")) ++count;
    if (const Json* kids = node.get("children"))
        for (const Json& k : kids->items) collectStates(k, count);
}

TEST_F(SimDumpGameTest, EachLevelLayerAloneCarriesItsStateChromeFieldsFirst) {
    const std::vector<std::string> chrome = {"tasksDone", "frameTicks", "starStep", "panelOpen",
                                             "touchLocked"};
    for (const char* file : {"game-market.png", "game-recycle.png", "game-fruit.png", "game-cleaning.png"}) {
        SCOPED_TRACE(file);
        const Json* state = stateAt(file);
        ASSERT_TRUE(state);
        const std::vector<std::string> keys = state->keys();
        // Also guards the iterator range below, which needs at least five keys.
        ASSERT_GT(keys.size(), chrome.size());
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5), chrome);
        // A set drops repeats, so it comes out smaller than the list if a name is written twice.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "a name twice";
        int states = 0;
        collectStates(*dumps_->at(file).get("root"), states);
        // stateAt has found a state on the first child, so a total of one means no other node
        // carries any.
        EXPECT_EQ(states, 1);
    }
}

// What each level's rules have counted when its panel shows, as the game's
// own scripts play them.
TEST_F(SimDumpGameTest, StateAtEachLevelsEndIsWhatItsRulesCounted) {
    // Only the fields named in a row are checked; a state may hold more.
    struct Row {
        const char* file;
        std::map<std::string, double> numbers;
    };
    const Row rows[] = {
        {"game-market.png",
         {{"starStep", 3}, {"checkoutReady", 1000}, {"coinCount", 10}, {"joystickUsed", 1000}}},
        {"game-recycle.png", {{"tasksDone", 0}, {"starStep", 0}, {"ITEM_MOVE", 0}, {"touchActive", 0}}},
        {"game-fruit.png", {{"starStep", 3}, {"fruitsCut", 80}, {"timeLeft", 0}, {"touchLocked", 0}}},
        {"game-end.png",
         {{"tasksDone", 1000},
          {"starStep", 3},
          {"vacuumDone", 100},
          {"rollerDone", 100},
          {"spongeDone", 1},
          {"waterDone", 1},
          {"litterInBin", 10000}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const std::map<std::string, double> got = numbersAt(r.file);
        for (const auto& [name, want] : r.numbers) {
            // Has to stop the test, since at() throws on a missing name.
            ASSERT_TRUE(got.count(name)) << name;
            EXPECT_EQ(got.at(name), want) << name;
        }
    }
    // The trolley holds what the list asked, category by category (codes
    // 1..5: vegetable, fruit, toy, drink, dress).
    const std::map<std::string, double> market = numbersAt("game-market.png");
    // Both sides come from the same picture's state, so the check holds whatever numbers the
    // shopping list asked for.
    EXPECT_EQ(arrayAt("game-market.png", "collected"),
              (std::vector<double>{market.at("wantVegetables"), market.at("wantFruits"),
                                   market.at("wantToys"), market.at("wantDrinks"), market.at("wantCloths")}));
    // Slot 0 stays 0; the five pieces of litter take slots 1 to 5.
    EXPECT_EQ(arrayAt("game-end.png", "litterGone"), (std::vector<double>{0, 1, 1, 1, 1, 1}));
}

TEST_F(SimDumpGameTest, EveryTimerTheGameSchedulesHasAName) {
    // The message is built only when the check fails, so begin() is not read on an empty map. It
    // names the first entry in the order of the names, with the frame on which that one was first
    // seen.
    EXPECT_TRUE(watch_->unnamed.empty()) << "first unnamed: " << watch_->unnamed.begin()->first
                                         << " at frame " << watch_->unnamed.begin()->second;
    // The watch saw the game's timers of every kind: the screens', the
    // chrome's, each level's and the spoken prompts.
    for (const char* name : {"HelloWorld::btnEffect", "LevelScreen::Level1", "LevelChrome::levelComplete",
                             "LevelChrome::starCount", "MarketScene::coinLoad", "MarketScene::ok_method",
                             "RecycleArea::eye_anim", "FruitCutting::StartJump", "FruitCutting::updatetime",
                             "SoundFile::Correct", "SoundFile::coin"})
        EXPECT_TRUE(watch_->named.count(name)) << name;
}

} // namespace
} // namespace chores::sim::test

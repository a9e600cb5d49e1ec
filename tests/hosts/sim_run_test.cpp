// Whole runs of chores-sim on the engine demo: the trace of a scripted
// session frame by frame, the dump's keys, world taps at several device
// sizes, failures with their exit statuses, and replay determinism.
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"
#include "engine/resources/SettingsStore.h"
#include "hosts/common/DemoEntry.h"
#include "hosts/common/DemoScene.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"
#include "hosts/sim/TempFolder.h"
#include "sim_json_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace chores::sim::test {
namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

// What every demo run traces before its first frame and on it.
const Lines kLaunch = {
    R"({"frame":0,"ev":"music_play","file":"BG_SOUND.m4a","loop":true})",
    R"({"frame":0,"ev":"music_volume","value":1})",
    R"({"frame":0,"ev":"settings","key":"demo_started","value":true})",
    R"({"frame":1,"ev":"scene","name":"DemoScene"})",
};

// Puts the shared launch lines in front of a test's own. Tests compare the result with the whole
// trace, so one extra, missing or swapped line fails them. It suits only runs that reach frame 1,
// because the last launch line is traced there.
Lines withLaunch(const Lines& rest) {
    Lines all = kLaunch;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so callers
// cannot tell a missing file from an empty one.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Drops the newlines. The one that ends the text adds no empty entry: "a\nb\n" gives two lines,
// and a last line without a newline is still kept.
Lines splitLines(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What one call of simMain left behind: its exit status, all it wrote to the error stream, and the
// lines of the default trace file, none if that file was not written.
struct RunResult {
    int status = -1;
    std::string err;
    Lines trace;
};

// Runs simMain in-process on files in a temporary folder. GoogleTest builds a new fixture for each
// test, so tests share no files, but several runs inside one test do share the folder and find
// what earlier runs left there.
class SimRunTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running. With an empty folder path, path()
    // would produce names in the root directory.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // The maker stays registered across runs, and a test's maker may hold references to its
    // locals. Clearing it here covers a test that leaves early.
    void TearDown() override { setCameraMaker(nullptr); }

    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    // Runs `script` on the demo (or what `factory` makes) with `extra`
    // options and a trace file.
    RunResult run(const std::string& script, Args extra = {}, EntryFactory factory = host::makeDemoEntry) {
        {
            // The inner block closes the stream, and so flushes the script to disk, before simMain
            // opens it. Truncating matters when a test runs several scripts in turn.
            std::ofstream f(path("run.script"), std::ios::binary | std::ios::trunc);
            f << script;
        }
        // The default trace option comes first and the test's options after it, so a test can pass
        // its own --trace and have that one count. The script path goes last.
        Args args = {"--trace", path("trace.jsonl")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(path("run.script"));
        std::ostringstream err;
        RunResult r;
        r.status = simMain(args, err, std::move(factory));
        r.err = err.str();
        // This reads the default trace path even when the extra options send the trace elsewhere.
        // In that case the lines say nothing about the run just made.
        r.trace = splitLines(readFile(path("trace.jsonl")));
        return r;
    }

    // Loads a dump by its name inside the temporary folder, while the script's dump command needs
    // the full path from path().
    Json dump(const std::string& name) const {
        const std::string text = readFile(path(name));
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.back(), '\n') << "a dump is one line";
        auto v = JsonReader::parse(text);
        EXPECT_TRUE(v) << text;
        // ASSERT macros need a function that returns void, so a dump that does not parse is
        // recorded as a failure above and the caller goes on with an empty value.
        return v ? *v : Json{};
    }

    TempFolder dir{"sim-test"};
};

// Walks the tree depth first, each node before its children and siblings in file order. A node
// without a children key ends its branch.
void collect(const Json& node, std::vector<const Json*>& out) {
    out.push_back(&node);
    if (const Json* kids = node.get("children"))
        for (const Json& k : kids->items) collect(k, out);
}

// Flattens the tree into pointers that point into the dump passed in, so the dump must outlive the
// list. Do not pass a temporary and keep the result.
std::vector<const Json*> nodes(const Json& dump) {
    std::vector<const Json*> out;
    if (const Json* root = dump.get("root")) collect(*root, out);
    return out;
}

// Returns the first match in tree order, or null. The kind test keeps out menu items, which carry
// an image too. The pointer is valid as long as the dump.
const Json* spriteWithImage(const Json& dump, const std::string& image) {
    for (const Json* n : nodes(dump)) {
        const Json* img = n->get("image");
        // Kinds such as layers and labels have no image key, so the pointer is tested before it is
        // read.
        if (n->get("kind")->str == "sprite" && img && img->str == image) return n;
    }
    return nullptr;
}

// A null pointer gives an empty list, so a key missing from the dump shows up as a failed
// comparison and not as a crash.
std::vector<double> numbers(const Json* array) {
    std::vector<double> out;
    if (array)
        for (const Json& v : array->items) out.push_back(v.num);
    return out;
}

// The closing quote in the search text matters: without it, effects_pause_all and
// effects_resume_all would count as played effects.
bool hasEffect(const Lines& trace) {
    for (const std::string& l : trace)
        if (l.find(R"("ev":"effect")") != std::string::npos) return true;
    return false;
}

TEST_F(SimRunTest, TapOnPlayTracesEffectHostCallAndNewSceneOnTheirFrames) {
    // wait: frames 1-60; tap: down delivered on 61, up (the press) on 62;
    // the replaced scene starts on 63.
    const RunResult r = run("wait 1\ntap 512 200\nframes 2\n");
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    // Comparing the whole trace also shows that the sixty waited frames and the touch going down
    // on frame 61 trace nothing.
    EXPECT_EQ(r.trace, withLaunch({
                           R"({"frame":62,"ev":"effect","file":"button.m4a","loop":false,"id":1})",
                           R"({"frame":62,"ev":"host","method":"displayInterstitial"})",
                           R"({"frame":63,"ev":"scene","name":"DemoScene"})",
                       }));
}

TEST_F(SimRunTest, SessionEventsLandOnTheirFrames) {
    struct Case {
        const char* name;
        std::string script;
        Args args;
        Lines after; // trace lines after the launch lines
    };
    // Frame numbers tell how a command is carried out. After one frame, back is traced on frame 2
    // because the next frame handles it, while background is traced on frame 1, at once. A tap
    // normally runs a frame for its down and lifts on the next, but in the background no frame
    // runs, so down and up both arrive on frame 2. The down, move and cancel commands run no frame
    // themselves and need a frames command after them.
    const Case cases[] = {
        {"back toggles pause",
         "frames 1\nback\nframes 1\nback\nframes 1\n",
         {},
         {R"({"frame":2,"ev":"engine","state":"paused"})", R"({"frame":3,"ev":"engine","state":"resumed"})"}},
        {"background stops frames, foreground starts them",
         "frames 1\nbackground\nwait 1\nforeground\nframes 1\n",
         {},
         {R"({"frame":1,"ev":"engine","state":"stopped"})", R"({"frame":1,"ev":"music_pause"})",
          R"({"frame":1,"ev":"effects_pause_all"})", R"({"frame":1,"ev":"engine","state":"started"})",
          R"({"frame":1,"ev":"music_resume"})", R"({"frame":1,"ev":"effects_resume_all"})"}},
        {"input given in the background waits for the frame loop",
         "frames 1\nbackground\ntap 512 200\nforeground\nframes 1\n",
         {},
         {R"({"frame":1,"ev":"engine","state":"stopped"})", R"({"frame":1,"ev":"music_pause"})",
          R"({"frame":1,"ev":"effects_pause_all"})", R"({"frame":1,"ev":"engine","state":"started"})",
          R"({"frame":1,"ev":"music_resume"})", R"({"frame":1,"ev":"effects_resume_all"})",
          R"({"frame":2,"ev":"effect","file":"button.m4a","loop":false,"id":1})",
          R"({"frame":2,"ev":"host","method":"displayInterstitial"})"}},
        {"surface restores without a second launch",
         "frames 1\nsurface\nframes 1\n",
         {},
         {R"({"frame":1,"ev":"notify","name":"event_come_to_foreground"})",
          R"({"frame":1,"ev":"log","text":"demo: drawing surface restored"})"}},
        {"a host without the class traces no calls",
         "tap 512 200\nframes 2\n",
         {"--no-host-class"},
         {R"({"frame":2,"ev":"effect","file":"button.m4a","loop":false,"id":1})",
          R"({"frame":3,"ev":"scene","name":"DemoScene"})"}},
        {"touches by id",
         "down 4 512 200\nframes 1\nmove 4 900 700\nframes 1\n",
         {},
         // Sliding off the button fires it.
         {R"({"frame":2,"ev":"effect","file":"button.m4a","loop":false,"id":1})",
          R"({"frame":2,"ev":"host","method":"displayInterstitial"})"}},
        {"a cancelled touch fires nothing", "down 0 512 200\nframes 1\ncancel 0 512 200\nframes 2\n", {}, {}},
        {"--start DemoScene is the demo", "frames 1\n", {"--start", "DemoScene"}, {}},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.script, c.args);
        EXPECT_EQ(r.status, kExitOk) << c.name << ": " << r.err;
        EXPECT_EQ(r.trace, withLaunch(c.after)) << c.name;
    }
}

TEST_F(SimRunTest, EveryTraceLineIsAnObjectStartingWithFrameAndEv) {
    const RunResult r =
        run("wait 0.2\ndrag 100 600 900 450 0.3\nback\nframes 1\nback\nbackground\nforeground\n"
            "surface\ntap 512 200\nframes 2\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // The launch lines alone would satisfy the loop below, so the session must have added lines of
    // its own.
    ASSERT_GT(r.trace.size(), kLaunch.size());
    double lastFrame = 0;
    for (const std::string& line : r.trace) {
        const auto v = JsonReader::parse(line);
        ASSERT_TRUE(v) << line;
        // Guards the two indexed reads below. The fields are compared by position, so the order of
        // keys in the line is part of the format.
        ASSERT_GE(v->fields.size(), 2u) << line;
        EXPECT_EQ(v->fields[0].first, "frame") << line;
        EXPECT_EQ(v->fields[1].first, "ev") << line;
        // Equal frame numbers are allowed, since several events can share a frame.
        EXPECT_GE(v->fields[0].second.num, lastFrame) << "frames never go back: " << line;
        lastFrame = v->fields[0].second.num;
    }
}

TEST_F(SimRunTest, DumpHasTheDocumentedKeysForEveryKind) {
    const RunResult r = run("wait 0.5\ndump " + path("d.json") + "\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Json d = dump("d.json");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"frame", "scene", "paused", "root"}));
    // Half a second at 60 frames a second is 30 frames, and the dump itself runs none.
    EXPECT_EQ(d.get("frame")->num, 30);
    EXPECT_EQ(d.get("scene")->str, "DemoScene");
    EXPECT_FALSE(d.get("paused")->b);

    std::map<std::string, int> kinds;
    for (const Json* n : nodes(d)) {
        const std::string kind = n->get("kind")->str;
        ++kinds[kind];
        // Builds the expected keys in the order they are written, as the comparison below is by
        // position. An item, for example, has kind and image, the fourteen common keys, then
        // enabled and children: 18 in all. A new key in the dump has to be added here at its exact
        // place.
        std::vector<std::string> want = {"kind"};
        if (kind == "layer") want.push_back("class");
        if (kind == "sprite" || kind == "item") want.push_back("image");
        if (kind == "label") want.push_back("text");
        for (const char* k : {"tag", "z", "pos", "world", "box", "anchor", "size", "scale", "rotation",
                              "visible", "opacity", "color", "flipX", "actions"})
            want.push_back(k);
        if (kind == "layer" || kind == "menu") want.push_back("touch");
        if (kind == "menu" || kind == "item") want.push_back("enabled");
        if (kind == "label") want.insert(want.end(), {"font", "fontSize"});
        want.push_back("children");
        EXPECT_EQ(n->keys(), want) << kind;
    }
    // The counts also prove that each kind named in the branches above did occur. Without them, a
    // kind that vanished from the dump would go unchecked.
    EXPECT_EQ(kinds, (std::map<std::string, int>{
                         {"scene", 1}, {"layer", 1}, {"sprite", 7}, {"label", 2}, {"menu", 1}, {"item", 1}}));

    // at() throws when a child is missing, which ends the test with a failure where plain indexing
    // would read past the end.
    const Json& layer = d.get("root")->get("children")->items.at(0);
    EXPECT_EQ(layer.get("class")->str, "DemoScene");
    EXPECT_TRUE(layer.get("touch")->b);
    // Drawing order: the background (z -1) first, then the stars (z 0).
    const Json& kids = *layer.get("children");
    EXPECT_EQ(kids.items.at(0).get("image")->str, "demo_background.png");
    EXPECT_EQ(kids.items.at(1).get("image")->str, "demo_star.png");
    EXPECT_EQ(kids.items.at(1).get("actions")->num, 2);

    const Json* item = nullptr;
    // The loop keeps the last match, which is the one item there is, as the counts above have
    // established.
    for (const Json* n : nodes(d))
        if (n->get("kind")->str == "item") item = n;
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get("image")->str, "demo_button.png");
    EXPECT_TRUE(item->get("enabled")->b);
    EXPECT_EQ(numbers(item->get("world")), (std::vector<double>{512, 200}));
    // The box is left, bottom, width and height in world units. The item is centred on (512, 200)
    // and measures 240 by 120, so its corner is 512 - 120 = 392 and 200 - 60 = 140.
    EXPECT_EQ(numbers(item->get("box")), (std::vector<double>{392, 140, 240, 120}));
    // The item's normal image sits at its origin: local (0, 0), world (392, 140).
    const Json& normal = item->get("children")->items.at(0);
    EXPECT_EQ(numbers(normal.get("pos")), (std::vector<double>{0, 0}));
    EXPECT_EQ(numbers(normal.get("world")), (std::vector<double>{392, 140}));
}

TEST_F(SimRunTest, DumpWhilePausedShowsThePause) {
    // The frame after back is needed: the pause takes effect on frame 2, and the dump shows the
    // state after it.
    const RunResult r = run("frames 1\nback\nframes 1\ndump " + path("p.json") + "\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Json d = dump("p.json");
    EXPECT_TRUE(d.get("paused")->b);
    bool shown = false;
    // The flag stays false when the label is missing as well as when it is hidden, so either one
    // fails the test.
    for (const Json* n : nodes(d))
        if (n->get("kind")->str == "label" && n->get("text")->str == "Paused") shown = n->get("visible")->b;
    EXPECT_TRUE(shown);
}

TEST_F(SimRunTest, DumpBeforeTheFirstFrameHasNoRoot) {
    const RunResult r = run("dump " + path("e.json") + "\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Json d = dump("e.json");
    EXPECT_EQ(d.get("frame")->num, 0);
    EXPECT_EQ(d.get("scene")->str, "");
    // The root key is still written, with a null value, so readers of a dump find the same
    // top-level keys before the first frame.
    EXPECT_EQ(d.get("root")->type, Json::Type::Null);
}

TEST_F(SimRunTest, DragMovesEveryFrameAndLiftsOnTheNext) {
    // 0.1 s = 6 moves: the down frame plus one frame per move.
    const RunResult r =
        run("drag 100 100 400 100 0.1\ndump " + path("a.json") + "\nframes 1\ndump " + path("b.json") + "\n");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const Json a = dump("a.json");
    // The drag command ends with the finger still down: one frame for the down and six moves make
    // frame 7. The marker is therefore visible at the end point in this dump, and hidden in the
    // next one, after the frame that delivers the lift.
    EXPECT_EQ(a.get("frame")->num, 7);
    const Json* marker = spriteWithImage(a, "demo_finger.png");
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->get("visible")->b);
    EXPECT_EQ(numbers(marker->get("pos")), (std::vector<double>{400, 100}));
    const Json b = dump("b.json");
    marker = spriteWithImage(b, "demo_finger.png");
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->get("visible")->b);
}

TEST_F(SimRunTest, WorldTapsHitTheButtonAtEveryFrameSize) {
    // The button covers world [392, 632] x [140, 260] whatever the device.
    struct Point {
        float x, y;
        bool hits;
    };
    // The hits include points one unit inside two opposite corners, and the near misses lie two
    // units outside the left and top edges. The last point is 768 - 200 = 568, where the button
    // would be if y were counted from the other end of a 768-high world.
    const Point points[] = {{512, 200, true},  {393, 141, true},  {631, 259, true},
                            {390, 200, false}, {512, 262, false}, {512, 568, false}};
    // Wide, tall and odd-sized frames, so that a tap mapped to the device and back has to undo
    // different scales and margins.
    for (const char* size : {"1024x768", "1920x1080", "800x1280", "333x777"}) {
        for (const Point& p : points) {
            // The tap runs the frame of its down; the one further frame delivers the lift, which
            // is what presses the button and plays the effect.
            const RunResult r = run("tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 1\n",
                                    {"--size", size});
            ASSERT_EQ(r.status, kExitOk) << r.err;
            EXPECT_EQ(hasEffect(r.trace), p.hits) << size << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(SimRunTest, FailuresExitWithTheirStatusAndMessage) {
    struct Case {
        const char* name;
        std::string script;
        Args args;
        int status;
        std::string err; // a part of the message
    };
    const Case cases[] = {
        {"unknown start class",
         "frames 1\n",
         {"--start", "Nope"},
         kExitBadInput,
         "unknown screen class 'Nope'; known classes: DemoScene"},
        {"screenshot without a renderer",
         "frames 1\nscreenshot " + path("s.png") + "\n",
         {},
         kExitNoScreenshot,
         "line 2: screenshot: no renderer in this build"},
        {"dump into a missing folder",
         "frames 1\ndump " + path("no/such/d.json") + "\n",
         {},
         kExitBadInput,
         "line 2: dump: cannot write '" + path("no/such/d.json") + "'"},
        {"trace into a missing folder",
         "frames 1\n",
         {"--trace", path("no/such/t.jsonl")},
         kExitBadInput,
         "--trace: cannot write '" + path("no/such/t.jsonl") + "'"},
        {"bad script line", "wait 1\nfly\n", {}, kExitBadInput, "line 2: unknown command 'fly'"},
        {"a start class that would clear the screen",
         "frames 1\n",
         {"--start", "\x1b[2J"},
         kExitBadInput,
         R"(unknown screen class '\x1b[2J'; known classes: DemoScene)"},
        {"missing art folder",
         "frames 1\n",
         {"--assets", path("no-art")},
         kExitBadInput,
         "--assets: no folder '" + path("no-art") + "'"},
        {"missing pack folder",
         "frames 1\n",
         {"--pack", path("no-pack")},
         kExitBadInput,
         "--pack: no folder '" + path("no-pack") + "'"},
        {"bad option", "frames 1\n", {"--size", "big"}, kExitBadInput, "--size: 'big' is not WxH"},
        {"settings in a missing folder",
         "frames 1\n",
         {"--settings", path("no/such/s.txt")},
         kExitBadInput,
         "--settings: no folder '" + path("no/such") + "'"},
        {"settings file that is a folder",
         "frames 1\n",
         {"--settings", dir.path()},
         kExitBadInput,
         "--settings: '" + dir.path() + "' is a folder, not a file"},
        {"settings file that is a device",
         "frames 1\n",
         {"--settings", "/dev/null"},
         kExitBadInput,
         "--settings: '/dev/null' is not a regular file"},
        {"a check that does not hold",
         "frames 1\nexpect scene == \"Home\"\n",
         {},
         kExitExpectFailed,
         "line 2: expected scene == \"Home\", got \"DemoScene\""},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.script, c.args);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Looks for a part of the message, so the text around it can change without breaking the
        // table.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
    }
}

// The phone ends an app from the background: the runner sends it there
// unless the script already has, ends the game, and starts it cold on a new
// engine, the launch traced again with the frames counting on.
TEST_F(SimRunTest, RelaunchEndsTheAppFromTheBackgroundAndStartsItAgain) {
    const Lines away = {R"({"frame":3,"ev":"engine","state":"stopped"})", R"({"frame":3,"ev":"music_pause"})",
                        R"({"frame":3,"ev":"effects_pause_all"})"};
    const Lines back = {R"({"frame":3,"ev":"engine","state":"started"})",
                        R"({"frame":3,"ev":"music_resume"})", R"({"frame":3,"ev":"effects_resume_all"})"};
    // The launch lines again, moved on by three frames: what was traced on frame 0 comes on frame
    // 3, and the first frame is now frame 4.
    const Lines again = {
        R"({"frame":3,"ev":"relaunch"})",
        R"({"frame":3,"ev":"music_play","file":"BG_SOUND.m4a","loop":true})",
        R"({"frame":3,"ev":"music_volume","value":1})",
        R"({"frame":3,"ev":"settings","key":"demo_started","value":true})",
        R"({"frame":4,"ev":"scene","name":"DemoScene"})",
    };
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* name;
        std::string script;
        Lines after;
    };
    // An app already in the background is not stopped a second time, so its trace equals that of
    // the first case. One brought back to the front has to be stopped again, which gives the stop
    // lines twice.
    const Case cases[] = {
        {"from the front", "frames 3\nrelaunch\nframes 1\n", join({away, again})},
        {"already in the background", "frames 3\nbackground\nrelaunch\nframes 1\n", join({away, again})},
        {"back in front first", "frames 3\nbackground\nforeground\nrelaunch\nframes 1\n",
         join({away, back, away, again})},
    };
    for (const Case& c : cases) {
        // The appended checks confirm that the frame count and the scene carry on after the
        // relaunch. Checks that hold trace nothing, so the exact comparison below still works.
        const RunResult r =
            run(c.script + "expect frame == 4\nexpect scene == \"DemoScene\"\n", {"--size", "2048x1152"});
        EXPECT_EQ(r.status, kExitOk) << c.name << ": " << r.err;
        EXPECT_EQ(r.trace, withLaunch(c.after)) << c.name;
    }
}

// A run of expect lines reads the scene once; any other command between two
// checks, even one that runs no frame, makes the next check read it anew.
TEST_F(SimRunTest, ChecksSeeTheSceneAsItIsAfterEveryCommand) {
    struct Case {
        const char* name;
        std::string script;
        int status;
    };
    // A tap counts one frame for its down, from 1 to 2. A relaunch runs no frame, so the scene
    // name is empty until the next one. The last case is expected to fail: if the check reused the
    // earlier reading of frame 1, it would wrongly pass.
    const Case cases[] = {
        {"a run of checks", "frames 2\nexpect frame == 2\nexpect frame >= 2\nexpect frame < 3\n", kExitOk},
        {"frames between", "frames 1\nexpect frame == 1\nframes 2\nexpect frame == 3\n", kExitOk},
        {"a tap between", "frames 1\nexpect frame == 1\ntap 10 10\nexpect frame == 2\n", kExitOk},
        {"a relaunch between", "frames 1\nexpect scene == \"DemoScene\"\nrelaunch\nexpect scene == \"\"\n",
         kExitOk},
        {"the old frame is gone", "frames 1\nexpect frame == 1\nframes 1\nexpect frame == 1\n",
         kExitExpectFailed},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.script, {"--size", "2048x1152"});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    }
}

// The demo, whose first launch writes two settings once it has flushed its
// own: one it flushes, one it never does.
class FirstLaunchWrites final : public host::GameEntry {
  public:
    // Takes ownership of the demo entry. The flag says whether this entry belongs to the first
    // launch, since a relaunch builds a new entry that must not write again.
    FirstLaunchWrites(std::unique_ptr<host::GameEntry> demo, bool first)
        : demo_(std::move(demo)), first_(first) {}
    // The demo starts first, so its own setting is already flushed when these writes begin. The
    // settings are fetched from the engine at this point because each launch has a new engine.
    void nativeStart(int width, int height) override {
        demo_->nativeStart(width, height);
        if (!first_) return;
        first_ = false;
        eng::SettingsStore& s = eng::Engine::get().settings();
        s.setBool("flushed", true);
        s.flush();
        // Must stay after the flush. Set before it, this value would be written along with the
        // other and the test would prove nothing.
        s.setBool("unflushed", true);
    }
    void enterBackground() override { demo_->enterBackground(); }
    void enterForeground() override { demo_->enterForeground(); }
    // Forwarded so that the wrapped demo offers the same start classes as the plain one.
    std::vector<std::string> screenClasses() const override { return demo_->screenClasses(); }

  private:
    std::unique_ptr<host::GameEntry> demo_;
    bool first_;
};

// Only what the game flushed reaches the next launch: the new engine reads
// the settings file, and a write the game never flushed dies with the app.
TEST_F(SimRunTest, RelaunchKeepsOnlyWhatTheGameFlushed) {
    // Counts the calls of the factory. The comparison with zero is made before the increment, so
    // only the first entry is told to write.
    int launches = 0;
    EntryFactory firstWrites = [&launches](const host::LaunchOptions& o, std::shared_ptr<host::HostCalls> h) {
        return std::make_unique<FirstLaunchWrites>(host::makeDemoEntry(o, std::move(h)), launches++ == 0);
    };
    const RunResult r = run("frames 1\n"
                            "expect settings.flushed == true\nexpect settings.unflushed == true\n"
                            "relaunch\nframes 1\n"
                            "expect settings.flushed == true\nexpect settings.unflushed == null\n",
                            {"--settings", path("kept.txt")}, firstWrites);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    // One call for the launch and one for the relaunch: the runner asks the factory for a fresh
    // entry each time.
    EXPECT_EQ(launches, 2);
    // Before the relaunch the script could see both values in memory. The file has just the
    // flushed one and the demo's own.
    EXPECT_EQ(readFile(path("kept.txt")), "chores-settings 1\n1 demo_started\n1 flushed\n");
}

// --settings: the store lives in the file and stays there; a missing file
// starts empty, a damaged one reads as empty and is written whole again.
TEST_F(SimRunTest, SettingsFileIsReadAtLaunchAndKept) {
    struct Case {
        const char* name;
        std::string before; // "" for no file
        std::string check;
        std::string after;
    };
    // In the damaged file a good line for kept stands ahead of the bad one, and the check still
    // finds null: nothing is salvaged from a file that does not read whole. In the second case
    // demo_started is written before kept, although kept was there first, so the order in the file
    // is not the order of arrival.
    const Case cases[] = {
        {"no file yet", "", "expect settings.kept == null", "chores-settings 1\n1 demo_started\n"},
        {"kept from an earlier run", "chores-settings 1\n1 kept\n", "expect settings.kept == true",
         "chores-settings 1\n1 demo_started\n1 kept\n"},
        {"damaged", "chores-settings 1\n1 kept\n7 what", "expect settings.kept == null",
         "chores-settings 1\n1 demo_started\n"},
        {"not ours", "<settings/>", "expect settings.kept == null", "chores-settings 1\n1 demo_started\n"},
    };
    for (const Case& c : cases) {
        const std::string file = path("settings.txt");
        // The cases share one folder, so the file left by the previous case has to go first.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the run starts.
        if (!c.before.empty()) std::ofstream(file, std::ios::binary) << c.before;
        // The check comes before the first frame, which shows that the file is read at launch.
        const RunResult r = run(c.check + "\nframes 1\n", {"--settings", file});
        EXPECT_EQ(r.status, kExitOk) << c.name << ": " << r.err;
        EXPECT_EQ(readFile(file), c.after) << c.name;
        // Written aside and renamed: nothing is left beside it.
        std::size_t entries = 0;
        // Counts the names that begin with settings.txt, so a leftover with a suffix would make
        // two. The script and trace files in the same folder are not counted.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            entries += e.path().filename().string().rfind("settings.txt", 0) == 0 ? 1 : 0;
        EXPECT_EQ(entries, 1u) << c.name;
    }
}

// A failed check stops the run where it stands: status 3, its line and what
// was there on standard error, and the last trace line says the same.
TEST_F(SimRunTest, AFailedExpectStopsTheRunOnItsLine) {
    const RunResult r = run("frames 2\nexpect scene == \"DemoScene\"\nexpect frame > 2\nframes 60\n");
    // A failed check has a status of its own, so callers can tell it from a script or option that
    // could not be used.
    EXPECT_EQ(r.status, kExitExpectFailed);
    EXPECT_EQ(r.err, "line 3: expected frame > 2, got 2\n");
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back(),
              R"({"frame":2,"ev":"expect_failed","line":3,"message":"expected frame > 2, got 2"})");
}

// --trace-random adds one line per draw and changes nothing else; the
// values are the seed's own sequence, drawn where the demo lays out its
// stars: at launch and again when the button replaces the scene.
TEST_F(SimRunTest, TraceRandomAddsEveryDrawAndNothingElse) {
    const std::string script = "wait 0.5\ntap 512 200\nframes 2\n";
    const RunResult plain = run(script, {"--seed", "5"});
    const RunResult draws = run(script, {"--seed", "5", "--trace-random"});
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    ASSERT_EQ(draws.status, kExitOk) << draws.err;
    Lines others;
    // The map is ordered by frame and each list keeps the order of the trace, so walking it gives
    // the draws in the order they were made.
    std::map<double, std::vector<double>> valuesByFrame;
    for (const std::string& line : draws.trace) {
        const auto v = JsonReader::parse(line);
        ASSERT_TRUE(v) << line;
        if (v->get("ev")->str != "random") {
            others.push_back(line);
            continue;
        }
        EXPECT_EQ(v->keys(), (std::vector<std::string>{"frame", "ev", "source", "value"})) << line;
        EXPECT_EQ(v->get("source")->str, "engine") << line;
        valuesByFrame[v->get("frame")->num].push_back(v->get("value")->num);
    }
    // With the draws taken out, the trace must match the plain run line for line, frames and order
    // included.
    EXPECT_EQ(others, plain.trace);
    ASSERT_EQ(valuesByFrame.size(), 2u);
    EXPECT_EQ(valuesByFrame.begin()->first, 0);
    // With two frames in the map, the first and last entries are the two layouts. Both draw the
    // same number of values.
    EXPECT_EQ(valuesByFrame.begin()->second.size(), valuesByFrame.rbegin()->second.size());
    // One generator serves both frames, because the second layout goes on where the first stopped
    // and does not seed again. The values are compared exactly, so the trace has to print enough
    // digits to read back the same number.
    eng::Random seed5(5);
    for (const auto& [frame, values] : valuesByFrame)
        for (const double v : values) EXPECT_EQ(v, seed5.next()) << "frame " << frame;
}

// A full disk, played by the kernel's always-full device. Where the machine
// has none, a write there would make an ordinary file in /dev instead.
bool haveFullDevice() {
    // With an error code, the test for the device returns false on a missing path and does not
    // throw.
    std::error_code ec;
    if (!std::filesystem::is_character_file("/dev/full", ec)) return false;
    std::FILE* f = std::fopen("/dev/full", "w");
    if (!f) return false;
    // Without a buffer, the single character reaches the device at once. With one, fputc would
    // succeed and the refusal would appear only on closing. The mode has to be set before any
    // other use of the stream.
    std::setvbuf(f, nullptr, _IONBF, 0);
    const bool refused = std::fputc('x', f) == EOF;
    std::fclose(f);
    return refused;
}

TEST_F(SimRunTest, TraceOntoAFullDiskFailsWithItsMessage) {
    if (!haveFullDevice()) GTEST_SKIP() << "no /dev/full device that refuses writes on this machine";
    const RunResult r = run("wait 1\n", {"--trace", "/dev/full"});
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_NE(r.err.find("--trace: writing '/dev/full' failed"), std::string::npos) << r.err;
}

TEST_F(SimRunTest, BadLineStopsTheRunBeforeAnythingRuns) {
    // The bad line comes last on purpose: the two good ones before it must not run, so the script
    // has to be read whole before the launch.
    const RunResult r = run("wait 1\ntap 512 200\nwait -2\n");
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.err, "line 3: wait: seconds must not be negative, got '-2'\n");
    // Even the frame 0 launch lines must be absent. The folder is new for this test, so no earlier
    // trace can be mistaken for this run's.
    EXPECT_TRUE(r.trace.empty()) << "the game must not have started";
}

// Calls simMain directly, because run() would write the script file first.
TEST_F(SimRunTest, MissingScriptFileIsBadInput) {
    std::ostringstream err;
    EXPECT_EQ(simMain({path("absent.script")}, err, host::makeDemoEntry), kExitBadInput);
    EXPECT_EQ(err.str(), "chores-sim: cannot read script '" + path("absent.script") + "'\n");
}

TEST_F(SimRunTest, ScreenshotGoesThroughTheRegisteredHook) {
    std::vector<std::string> asked;
    bool succeed = true;
    // The hook holds references to both locals, so changing succeed below alters its answer in the
    // second run without registering it again.
    setScreenshotHook([&](const std::string& file) {
        asked.push_back(file);
        return succeed;
    });
    RunResult r = run("frames 1\nscreenshot " + path("a.png") + "\n");
    EXPECT_EQ(r.status, kExitOk) << r.err;
    succeed = false;
    r = run("frames 1\nscreenshot " + path("b.png") + "\n");
    // A picture that could not be written is reported differently from having no renderer, which
    // ends with kExitNoScreenshot.
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_EQ(r.err, "line 2: screenshot: cannot write '" + path("b.png") + "'\n");
    EXPECT_EQ(asked, (std::vector<std::string>{path("a.png"), path("b.png")}));
}

// A camera may keep the engine's textures' images from picture to picture:
// each run makes its own once the engine is up, and drops it before the
// engine goes, whether the run ends well or on a failing command.
TEST_F(SimRunTest, EachRunHasACameraOfItsOwnThatTheEngineOutlives) {
    // Logs from its destructor whether the engine still exists at that moment. It holds the log by
    // reference, so the log has to outlive each run.
    struct Camera {
        std::vector<std::string>& log;
        ~Camera() { log.push_back(eng::Engine::exists() ? "dropped" : "dropped after the engine"); }
    };
    std::vector<std::string> log;
    setCameraMaker([&log] {
        log.push_back(eng::Engine::exists() ? "made" : "made before the engine");
        // The returned function must be copyable to be stored, and its copies share this one
        // camera through the pointer. The destructor therefore logs once, when the last copy goes.
        auto camera = std::make_shared<Camera>(log);
        return [camera](const std::string& file) {
            camera->log.push_back(eng::Engine::exists() ? "shot " + file : "shot without an engine");
            return file != "fails.png";
        };
    });
    RunResult r = run("frames 1\nscreenshot a.png\nscreenshot b.png\n");
    EXPECT_EQ(r.status, kExitOk) << r.err;
    // The first command fails, so never.png must not appear in the log. The camera is still made
    // and dropped, although this script runs no frame.
    r = run("screenshot fails.png\nscreenshot never.png\n");
    EXPECT_EQ(r.status, kExitBadInput);
    setCameraMaker(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"made", "shot a.png", "shot b.png", "dropped", "made",
                                             "shot fails.png", "dropped"}));
    // With the maker cleared, a screenshot fails as in a build without a renderer, so no camera
    // from the earlier runs is left in use.
    r = run("screenshot c.png\n");
    EXPECT_EQ(r.status, kExitNoScreenshot);
    EXPECT_EQ(r.err, "line 1: screenshot: no renderer in this build\n");
}

// Two processes with the same seed and input write the same bytes; another
// seed moves the stars.
TEST_F(SimRunTest, SameSeedReplaysExactlyInSeparateProcesses) {
    {
        // The block closes the script before the processes started below read it.
        std::ofstream f(path("det.script"));
        f << "wait 0.7\ndrag 100 600 900 450 0.4\ntap 512 200\nwait 0.3\ndump dump.json\n";
    }
    // Runs the built program through the shell in a folder of its own, and returns its trace and
    // dump joined into one string. The shared script and the options use relative output names, so
    // the change of folder is what keeps the three runs apart.
    auto runExe = [&](const std::string& name, int seed) {
        const std::string out = path(name);
        std::filesystem::create_directory(out);
        // The single quotes keep paths with spaces whole in the shell. The program's path is a
        // string literal from the build, joined to its neighbours at compile time.
        const std::string cmd = "cd '" + out + "' && '" CHORES_SIM_EXE "' --start DemoScene --seed " +
                                std::to_string(seed) + " --size 1280x800 --trace trace.jsonl '" +
                                path("det.script") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return readFile(out + "/trace.jsonl") + readFile(out + "/dump.json");
    };
    const std::string first = runExe("one", 5);
    const std::string second = runExe("two", 5);
    const std::string other = runExe("three", 6);
    // These two checks keep the comparison honest: two empty results would also be equal, and the
    // effect shows that the tap really pressed the button.
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find(R"("ev":"effect")"), std::string::npos);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

} // namespace
} // namespace chores::sim::test

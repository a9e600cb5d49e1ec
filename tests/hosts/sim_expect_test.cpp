// `expect` on a small dump: every kind of path step, each comparison on both
// sides, the state and settings roots, and what a failure says when the
// value differs or the path leads nowhere.
#include "hosts/sim/Expectation.h"
#include "hosts/sim/Script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace chores::sim::test {
namespace {

// A screen with a state, two stars (the first shown) and a count label.
const std::string kDump =
    R"({"frame":12,"scene":"MarketScene","paused":false,"root":{"kind":"scene","tag":-1,"children":[)"
    R"({"kind":"layer","class":"MarketScene","tag":3,"state":{"tasksDone":2,"touchLocked":false},"children":[)"
    R"({"kind":"sprite","image":"Star.png","visible":true,"pos":[1.5,2],"children":[]},)"
    R"({"kind":"label","text":"X 2","visible":false,"children":[]},)"
    R"({"kind":"sprite","image":"Star.png","visible":false,"children":[]}]}]}})";

// Covers the three answers a settings path can give: a stored true, a stored false, and a key that
// isn't in the map, such as never_written, which has to read as null and not as false.
const std::map<std::string, bool> kSettings = {{"kept", true}, {"App_Paused", false}};

// "" when `expect PATH OP VALUE` holds on `dump`, else its failure.
std::string outcome(const std::string& path, const std::string& op, const std::string& value,
                    const std::string& dump = kDump) {
    Expectation e;
    // A line that doesn't parse also gives a non-empty result. The prefix keeps it apart from a
    // comparison that fails, whose text begins with "expected".
    if (const auto error = parseExpectation(path, op, value, e)) return "bad line: " + *error;
    const std::optional<Json> doc = JsonReader::parse(dump);
    if (!doc) return "bad dump";
    // Stands in for the stored settings. An empty optional means the key was never written, and
    // the cases below expect that to compare equal to null and unequal to false.
    const SettingsLookup settings = [](const std::string& key) -> std::optional<bool> {
        const auto it = kSettings.find(key);
        // The second branch has to name std::optional<bool>, because nullopt and a plain bool have
        // no common type for the conditional operator.
        return it == kSettings.end() ? std::nullopt : std::optional<bool>(it->second);
    };
    // The check takes the dump both parsed and as text. It returns no value when the expectation
    // holds, which becomes "" here, so callers can compare against an empty string.
    return checkExpectation(e, *doc, dump, settings).value_or("");
}

// Every row uses ==, so a failing row points at how its path was walked; the other operators have
// their own test below.
TEST(SimExpect, EveryKindOfStepReachesItsValue) {
    struct Case {
        const char* path;
        // JSON text exactly as it would stand in a script line, so a string carries its own
        // quotes: "scene" with quotes is a string, while false without them is a boolean.
        const char* value;
    };
    // Results depend on the order of nodes in kDump. root[visible=false] gives the label because
    // it comes before the second, hidden star, and root[image=Star.png] gives the first star,
    // which is visible. root[tag=-1] matches root itself, so a search also tests the node it
    // starts from. Adding or reordering nodes in the dump can change which row matches what.
    const Case cases[] = {
        {"frame", "12"},
        {"scene", R"("MarketScene")"},
        {"paused", "false"},
        {"root.kind", R"("scene")"},
        {"root.children.0.class", R"("MarketScene")"},
        {"root.children.0.children.1.text", R"("X 2")"},
        {"root.children.0.children.0.pos.0", "1.5"},
        // The first match in drawing order, by text, number or boolean.
        {"root[image=Star.png].visible", "true"},
        {"root[visible=false].kind", R"("label")"},
        {"root[text=\"X 2\"].visible", "false"},
        {"root[tag=3].class", R"("MarketScene")"},
        {"root[tag=-1].kind", R"("scene")"},
        // A search looks below where the path is.
        {"root.children.0[kind=label].text", R"("X 2")"},
        {"root[class=MarketScene][visible=false].kind", R"("label")"},
        {"state.tasksDone", "2"},
        {"state.touchLocked", "false"},
        {"root[class=MarketScene].state.tasksDone", "2"},
        {"settings.kept", "true"},
        {"settings.App_Paused", "false"},
        {"settings.never_written", "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.path, "==", c.value), "") << c.path;
}

TEST(SimExpect, ComparisonsOnBothSides) {
    struct Case {
        const char* path;
        const char* op;
        const char* value;
        bool holds;
    };
    // Numbers compare by value and not by spelling: 12.0 and 1.2e1 both equal the dump's 12. Each
    // ordering operator is tried at 12 itself and on one side of it, so mixing up < and <= would
    // show. Values of different types are simply unequal, which makes == fail and != hold, as in
    // false != null.
    const Case cases[] = {
        {"frame", "==", "12.0", true},
        {"frame", "==", "1.2e1", true},
        {"frame", "!=", "12", false},
        {"frame", "!=", "13", true},
        {"frame", "<", "13", true},
        {"frame", "<", "12", false},
        {"frame", "<=", "12", true},
        {"frame", "<=", "11.9", false},
        {"frame", ">", "11", true},
        {"frame", ">", "12", false},
        {"frame", ">=", "12", true},
        {"frame", ">=", "12.5", false},
        // Type and value: a number is no string, false is no 0 and no null.
        {"frame", "==", R"("12")", false},
        {"paused", "==", "0", false},
        {"paused", "!=", "null", true},
        {"scene", "==", R"("Market")", false},
        {"scene", "!=", R"("Market")", true},
        // Order needs a number on the left as well.
        {"scene", ">", "0", false},
        {"paused", "<", "1", false},
        {"settings.never_written", "==", "false", false},
    };
    // Only whether there was a failure is compared here; the wording of failures is pinned in the
    // next test.
    for (const Case& c : cases)
        EXPECT_EQ(outcome(c.path, c.op, c.value).empty(), c.holds) << c.path << " " << c.op << " " << c.value;
}

TEST(SimExpect, AFailureSaysWhatWasExpectedAndWhatWasThere) {
    struct Case {
        const char* path;
        const char* op;
        const char* value;
        std::string failure;
    };
    // After "got" comes the value as JSON, or "nothing:" with the part of the path that did
    // resolve: frame.x stops at frame, which is a number. Indexes count from 0, so item 4 of one
    // child is out of reach. A second search starts at the node the first one found and doesn't go
    // back for another match: root[image=Star.png] settles on the visible star, which has no
    // children, so [visible=false] fails although a hidden star follows.
    const Case cases[] = {
        {"state.tasksDone", "==", "9", "expected state.tasksDone == 9, got 2"},
        {"scene", "==", R"("Home")", R"(expected scene == "Home", got "MarketScene")"},
        {"root.children.0.children.0.pos", "==", "1",
         "expected root.children.0.children.0.pos == 1, got [1.5,2]"},
        {"settings.never_written", "==", "true", "expected settings.never_written == true, got null"},
        // Where the path leads nowhere, the step that found nothing.
        {"state.tasks", "==", "9", "expected state.tasks == 9, got nothing: state has no field 'tasks'"},
        {"nope", "==", "1", "expected nope == 1, got nothing: the dump has no field 'nope'"},
        {"root.children.4.kind", "==", "1",
         "expected root.children.4.kind == 1, got nothing: root.children has 1 item"},
        {"frame.x", "==", "1", "expected frame.x == 1, got nothing: frame is a number, not an object"},
        {"root.kind.0", "==", "1",
         "expected root.kind.0 == 1, got nothing: root.kind is a string, not an array"},
        {"root[image=Star.png][visible=false].kind", "==", R"("label")",
         R"(expected root[image=Star.png][visible=false].kind == "label", got nothing: nothing at or below )"
         "root[image=Star.png] has visible=false"},
        {"state.tasksDone", "!=", "2", "expected state.tasksDone != 2, got 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.path, c.op, c.value), c.failure) << c.path;
}

TEST(SimExpect, StateIsTheRunningScreensOwn) {
    // With a null root there is no screen to take a state from, so the failure gives that reason
    // and doesn't blame the field name.
    const std::string noScene = R"({"frame":0,"scene":"","paused":false,"root":null})";
    EXPECT_EQ(outcome("state.tasksDone", "==", "1", noScene),
              "expected state.tasksDone == 1, got nothing: no scene is running");
    // The screen is the scene's first child with a class, as in the trace.
    const std::string stateless =
        R"({"frame":1,"scene":"HelloWorld","paused":false,"root":{"kind":"scene","children":[)"
        R"({"kind":"sprite","children":[]},{"kind":"layer","class":"HelloWorld","children":[]},)"
        R"({"kind":"layer","class":"Other","state":{"x":1},"children":[]}]}})";
    // The sprite is passed over because it has no class, and HelloWorld is then the screen. The
    // search doesn't move on to Other, even though that later sibling has a state with an x.
    EXPECT_EQ(outcome("state.x", "==", "1", stateless),
              "expected state.x == 1, got nothing: HelloWorld has no state");
    // Here no child has a class and the scene node itself carries both class and state, so state.x
    // has to be read from the scene.
    const std::string sceneState =
        R"({"frame":1,"scene":"Demo","paused":false,"root":{"kind":"scene","class":"Demo","state":{"x":1},)"
        R"("children":[{"kind":"sprite","children":[]}]}})";
    EXPECT_EQ(outcome("state.x", "==", "1", sceneState), "");
}

TEST(SimExpect, WhatAFailureQuotesStaysShortAndPrintable) {
    // Comparing an object with null can't hold, which makes the failure quote the whole root, a
    // text far longer than the limit checked below.
    const std::string failure = outcome("root", "==", "null");
    const std::string lead = "expected root == null, got {\"kind\":\"scene\"";
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(failure.rfind(lead, 0), 0u) << failure;
    // Runs from the root's opening brace to the end of the dump. That includes the brace closing
    // the outer object, which is why one is taken off the size below.
    const std::string whole = kDump.substr(kDump.find("{\"kind\":\"scene\""));
    // A shortened value ends with the byte count of the full one, so the reader can tell how much
    // was left out.
    const std::string tail = "... (" + std::to_string(whole.size() - 1) + " bytes)";
    EXPECT_EQ(failure.substr(failure.size() - tail.size()), tail) << failure;
    // The limit covers the entire message, with the path, the operator and the byte count
    // included.
    EXPECT_LT(failure.size(), 200u);
    // A C1 control in the game's text reaches the terminal escaped.
    const std::string c1 = "{\"frame\":1,\"scene\":\"a\xc2\x9b"
                           "b\",\"paused\":false,\"root\":null}";
    // The expected text is a raw string, so its backslashes are literal characters. In c1 the
    // literal is split before the last b, because a hex escape takes in every hex digit that
    // follows and would swallow it.
    EXPECT_EQ(outcome("scene", "==", R"("x")", c1), R"(expected scene == "x", got "a\xc2\x9bb")");
}

// The words of an expect line as the script holds them: quoted strings keep
// their spaces and '#', a '#' outside them starts the comment.
TEST(SimExpect, ScriptLinesKeepTheirWords) {
    using Root = Expectation::Root;
    using Kind = PathStep::Kind;
    struct Case {
        const char* line;
        const char* path;
        const char* op;
        const char* value;
        // Where the walk begins. A leading state or settings is taken up by the root and leaves no
        // step behind, whereas for Dump the first name is itself a Field step.
        Root root;
        std::vector<Kind> steps;
    };
    // For example, root.children.0[kind=label].text splits into Field root, Field children, Index
    // 0, Search kind=label and Field text. The settings row has no steps at all, since a settings
    // path is one key and not a walk. Tabs and repeated spaces separate words just as a single
    // space does.
    const Case cases[] = {
        {"expect state.tasksDone == 9", "state.tasksDone", "==", "9", Root::State, {Kind::Field}},
        {"expect settings.App_Paused != true", "settings.App_Paused", "!=", "true", Root::Settings, {}},
        {"  expect\tframe >= 10  # settled", "frame", ">=", "10", Root::Dump, {Kind::Field}},
        {R"(expect root[text="a # b"].visible == true # comment)",
         R"(root[text="a # b"].visible)",
         "==",
         "true",
         Root::Dump,
         {Kind::Field, Kind::Search, Kind::Field}},
        {R"(expect scene == "Hello \"World\" #1")",
         "scene",
         "==",
         R"("Hello \"World\" #1")",
         Root::Dump,
         {Kind::Field}},
        {"expect root.children.0[kind=label].text == \"X 2\"",
         "root.children.0[kind=label].text",
         "==",
         "\"X 2\"",
         Root::Dump,
         {Kind::Field, Kind::Field, Kind::Index, Kind::Search, Kind::Field}},
    };
    for (const Case& c : cases) {
        const ScriptParse p = parseScript(c.line);
        // These two checks must stop the test and not merely record a failure, because commands[0]
        // is read right after them.
        ASSERT_TRUE(p.ok()) << c.line << ": " << p.error;
        ASSERT_EQ(p.commands.size(), 1u) << c.line;
        const ScriptCommand& cmd = p.commands[0];
        EXPECT_EQ(cmd.op, ScriptCommand::Op::Expect) << c.line;
        EXPECT_EQ(cmd.expect.path, c.path) << c.line;
        EXPECT_EQ(cmd.expect.op, c.op) << c.line;
        // The value is kept as written, with quotes and backslashes; the decoded form is checked
        // after the loop.
        EXPECT_EQ(cmd.expect.value, c.value) << c.line;
        EXPECT_EQ(cmd.expect.root, c.root) << c.line;
        std::vector<Kind> kinds;
        // Only the kinds are compared, which pins how the path was split but not the names,
        // indexes or search terms inside the steps.
        for (const PathStep& s : cmd.expect.steps) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.steps) << c.line;
    }
    // The decoded counterpart of the value above: outer quotes removed and \" turned into a plain
    // quote, which is what a string from the dump is compared with.
    EXPECT_EQ(parseScript(R"(expect scene == "Hello \"World\" #1")").commands.at(0).expect.expected.str,
              R"(Hello "World" #1)");
}

TEST(SimExpect, BadExpectLinesSayWhatIsWrong) {
    struct Case {
        std::string line;
        // The complete message, or "" for a line that must parse.
        std::string error;
    };
    const Case cases[] = {
        {"expect frame ==", "line 1: expect takes 3 arguments (PATH OP VALUE), got 2"},
        {"expect frame == 1 2", "line 1: expect takes 3 arguments (PATH OP VALUE), got 4"},
        {"expect frame == 1 # == 2", ""},
        {"expect frame = 1", "line 1: expect: '=' is not one of == != < <= > >="},
        {"expect frame == abc", "line 1: expect: 'abc' is not a JSON number, string, true, false or null"},
        {"expect frame == [1]", "line 1: expect: '[1]' is not a JSON number, string, true, false or null"},
        {"expect frame == 1e999",
         "line 1: expect: '1e999' is not a JSON number, string, true, false or null"},
        {R"(expect frame < "9")", R"(line 1: expect: < compares numbers, got '"9"')"},
        {R"(expect scene == "open)", "line 1: expect: a quoted string is not closed"},
        {".frame == 1", "line 1: unknown command '.frame'"},
        {"expect .frame == 1", "line 1: expect: '.frame' is not a path: it must start with a name"},
        {"expect frame. == 1",
         "line 1: expect: 'frame.' is not a path: '.' must be followed by a name or a number"},
        {"expect a..b == 1",
         "line 1: expect: 'a..b' is not a path: '.' must be followed by a name or a number"},
        {"expect a!b == 1", "line 1: expect: 'a!b' is not a path: '!' cannot follow 'a'"},
        {"expect root[image] == 1", "line 1: expect: 'root[image]' is not a path: a search is [KEY=VALUE]"},
        {"expect root[=x] == 1", "line 1: expect: 'root[=x]' is not a path: a search is [KEY=VALUE]"},
        {"expect root[image=x == 1", "line 1: expect: 'root[image=x' is not a path: a search is [KEY=VALUE]"},
        {"expect root[image=] == 1", "line 1: expect: 'root[image=]' is not a path: a search is [KEY=VALUE]"},
        {R"(expect root[text="a\q"] == 1)",
         R"(line 1: expect: 'root[text="a\\q"]' is not a path: '"a\\q"' is not a JSON string)"},
        {"expect settings == 1",
         "line 1: expect: 'settings' is not a path: settings takes one key, as in settings.KEY"},
        {"expect settings.a.b == 1",
         "line 1: expect: 'settings.a.b' is not a path: settings takes one key, as in settings.KEY"},
        {"expect root.99999999999999999999 == 1", "line 1: expect: 'root.99999999999999999999' is not a "
                                                  "path: item '99999999999999999999' is out of range"},
        {"expect scene == \"\x7f\"",
         R"(line 1: expect: '"\x7f"' holds a control character or bytes that are not UTF-8)"},
        {"expect scene\xff == 1",
         R"(line 1: expect: 'scene\xff' holds a control character or bytes that are not UTF-8)"},
        {"relaunch now", "line 1: relaunch takes no arguments, got 1"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = parseScript(c.line);
        // Comparing the error text covers both outcomes, and a row that fails doesn't keep the
        // remaining rows from running.
        EXPECT_EQ(p.error, c.error) << c.line;
    }
    // The accepted form of the command refused in the last row: no arguments, here with the
    // newline that ends a line in a script.
    const ScriptParse relaunch = parseScript("relaunch\n");
    ASSERT_TRUE(relaunch.ok()) << relaunch.error;
    EXPECT_EQ(relaunch.commands.at(0).op, ScriptCommand::Op::Relaunch);
}

} // namespace
} // namespace chores::sim::test

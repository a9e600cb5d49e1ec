#pragma once
// The script's `expect PATH OP VALUE`: one value of the scene, read from the
// JSON a `dump` would write at that moment, checked in place.
//
// PATH starts at the dump's top object and takes one step after another:
//   .NAME      a field of an object: frame, scene, paused, root, then any
//              field of a node (children, image, text, state, ...)
//   .N         item N of an array, counted from 0: root.children.0
//   [KEY=V]    the first object at or below this point, in the order the
//              dump writes them (for nodes: depth first, in drawing order),
//              whose field KEY is V: a string field's text, or a number,
//              true, false or null as written; V is a bare word or a JSON
//              string: root[image=Star.png], root[text="X 2"]
// The first step is a NAME without the dot, and two first steps are not
// fields of the dump:
//   state      the running screen's state object: the "state" field of the
//              node the trace's scene event names (the scene's first child
//              with a game class, else the scene itself); state.tasksDone
//   settings   settings.KEY, the settings store's value for KEY as the game
//              would read it now: true, false, or null when never written
// NAME, N and KEY are letters, digits, '_' and '-'.
//
// OP is one of == != < <= > >=; VALUE a JSON number, string, true, false or
// null. == and != compare type and value (1 == 1.0, "1" != 1); the others
// need a number on both sides. A PATH that leads to nothing fails any OP.
#include "hosts/sim/JsonReader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chores::sim {

struct PathStep {
    enum class Kind { Field, Index, Search };
    Kind kind = Kind::Field;
    std::string name;      // Field: the key; Search: KEY
    std::size_t index = 0; // Index
    std::string value;     // Search: V as text (a JSON string unquoted)
    std::size_t end = 0;   // where the step ends in the written path
};

struct Expectation {
    enum class Compare { Eq, Ne, Lt, Le, Gt, Ge };
    enum class Root { Dump, State, Settings };
    // As the script wrote them, for the failure message.
    std::string path, op, value;
    Root root = Root::Dump;
    std::vector<PathStep> steps; // Dump: from the top object; State: from the state object
    std::string settingsKey;     // Settings
    Compare compare = Compare::Eq;
    Json expected;
};

// Reads `expect`'s three words. Empty when they make a check; else what is
// wrong, without the "line N: " part.
std::optional<std::string> parseExpectation(std::string_view path, std::string_view op,
                                            std::string_view value, Expectation& out);

// The settings store as the game reads it: the value, or nothing when the
// key was never written.
using SettingsLookup = std::function<std::optional<bool>(const std::string& key)>;

// Empty when the check holds on `dump` (read from `dumpText`); else
// "expected PATH OP VALUE, got ACTUAL".
std::optional<std::string> checkExpectation(const Expectation& e, const Json& dump, std::string_view dumpText,
                                            const SettingsLookup& settings);

} // namespace chores::sim

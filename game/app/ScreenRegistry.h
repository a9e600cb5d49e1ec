#pragma once
// The screen classes a host may start the game in, by class name, and the
// one table of levels that level select, the level chrome and the hosts read.
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelKind.h"

#include <optional>
#include <span>
#include <string_view>

namespace chores {

struct ScreenClass {
    const char* name; // the class name, as the host's --start gives it
    SceneFactory scene;
};

struct LevelEntry {
    LevelKind kind;
    const char* name; // the class name
    SceneFactory scene;
    std::optional<LevelKind> next; // what the next buttons open; none after the last
};

// The levels in the order of play, which is the order of level select's
// pages.
std::span<const LevelEntry> levelTable();
const LevelEntry& levelEntry(LevelKind kind);
// The scene factory of the level after `kind`; null for the last level.
SceneFactory nextLevelScene(LevelKind kind);

// HelloWorld first, then level select and the levels in the order of play.
std::span<const ScreenClass> screenClassTable();
// Null for a name that is not in the table.
SceneFactory findScreenClass(std::string_view name);

} // namespace chores

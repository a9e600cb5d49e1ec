#pragma once
// The screen classes a host may start the game in, by class name.
#include "game/app/SceneFactory.h"

#include <span>
#include <string_view>

namespace chores {

struct ScreenClass {
    const char* name; // the class name, as the host's --start gives it
    SceneFactory scene;
};

// HelloWorld first, then level select and the four levels in page order.
std::span<const ScreenClass> screenClassTable();
// Null for a name that is not in the table.
SceneFactory findScreenClass(std::string_view name);

} // namespace chores

#pragma once
// The four levels, by what the child does in them. The order of play, each
// level's class and what follows it are in the level table
// (game/app/ScreenRegistry.h).
namespace chores {

enum class LevelKind { Market, Recycle, Fruit, Cleaning };

} // namespace chores

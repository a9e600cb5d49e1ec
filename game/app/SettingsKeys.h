#pragma once
// Keys of the persistent booleans in the engine's settings store.

namespace chores {

// false at every launch; true whenever level select is created; read by home.
inline constexpr const char* kOpenMainScreenPopup = "OpenMainScreenPopup";
// false whenever the fruit-cutting level resumes the engine from its panel.
inline constexpr const char* kAppPaused = "App_Paused";

} // namespace chores

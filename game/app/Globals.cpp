#include "game/app/Globals.h"

namespace chores {

std::int32_t music = 1;
std::int32_t char_flag = 0;
eng::Size My_ScreenSize{0.f, 0.f};

void resetGlobals() {
    music = 1;
    char_flag = 0;
    My_ScreenSize = eng::Size{0.f, 0.f};
}

} // namespace chores

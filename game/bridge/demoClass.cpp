/*
 * Hands the screens' advertisement request on to AppShell and adds nothing.
 */
#include "game/bridge/demoClass.h"

#include "game/app/AppShell.h"

namespace chores {

void demoClass::ShowFullScreenAd() {
    AppShell::ShowFullScreenAd();
}

} // namespace chores

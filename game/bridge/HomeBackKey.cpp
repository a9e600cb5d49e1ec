/*
 * Passes one fixed static call to the current bridge and ignores whether it was served.
 */
#include "game/bridge/HomeBackKey.h"

#include "game/bridge/HostBridge.h"
#include "game/bridge/HostClass.h"

namespace chores {

void callHostGetInstance() {
    HostBridge::current().callStatic(kHostClass, kGetInstance, kGetInstanceSignature);
}

} // namespace chores

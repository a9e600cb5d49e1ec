#pragma once
// The game's calls into the phone host over JNI: static, argument-free
// methods of a host class, looked up by name and signature on every call.
//
// A missing class or method is skipped: the lookup's pending Java exception
// is cleared at once, because any further JNI call with an exception pending
// aborts the process. An exception thrown by the host's method is cleared the
// same way, so nothing unwinds into the game. Local references made here are
// released before returning. The calling thread is attached to the VM for the
// call if it is not attached already, and detached again afterwards.
#include "game/bridge/HostBridge.h"

#include <jni.h>

namespace chores::phone {

class JniHostBridge final : public HostBridge {
  public:
    // `vm` may be null: then every call is skipped.
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    // True when the method was found and called (whatever it then did).
    // Only "()" signatures are called: the game passes no arguments, and a
    // method that expects some must not be called without them.
    bool callStatic(const char* cls, const char* method, const char* signature) override;

  private:
    JavaVM* vm_;
};

} // namespace chores::phone

#pragma once
// The calling thread's JNIEnv for the length of one call: the thread's own
// when it is attached already (the host's threads are), else a temporary
// attachment that is undone when this object goes, so a native thread never
// stays attached (the VM would wait for it at exit).
#include <jni.h>

namespace chores::phone {

class JniThreadEnv {
  public:
    explicit JniThreadEnv(JavaVM* vm);
    ~JniThreadEnv();
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    // Null when there is no VM or the thread could not be attached.
    JNIEnv* get() const { return env_; }
    bool attachedHere() const { return attached_; }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

} // namespace chores::phone

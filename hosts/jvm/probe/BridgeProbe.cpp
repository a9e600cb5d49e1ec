// A test-only JNI library around the host bridge, so the JVM tests can call
// it directly: every kind of signature, failed lookups, a host method that
// throws, many calls in one native frame (leaked local references show under
// -Xcheck:jni), a call from a thread the VM has never seen, and a call made
// while the caller already has an exception pending.
#include "hosts/android/JniHostBridge.h"

#include <jni.h>

#include <string>
#include <thread>

namespace {

JavaVM* gVm = nullptr;
bool gNativeThreadDetached = false;

// A Java string, or none for null (the bridge must take a null as well).
class Utf8 {
  public:
    Utf8(JNIEnv* env, jstring s)
        : env_(env), s_(s), chars_(s ? env->GetStringUTFChars(s, nullptr) : nullptr) {}
    ~Utf8() {
        if (chars_) env_->ReleaseStringUTFChars(s_, chars_);
    }
    Utf8(const Utf8&) = delete;
    Utf8& operator=(const Utf8&) = delete;
    const char* get() const { return chars_; }

  private:
    JNIEnv* env_;
    jstring s_;
    const char* chars_;
};

bool callOnce(JNIEnv* env, jstring cls, jstring method, jstring signature) {
    const Utf8 c(env, cls), m(env, method), s(env, signature);
    return chores::phone::JniHostBridge(gVm).callStatic(c.get(), m.get(), s.get());
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    gVm = vm;
    return JNI_VERSION_1_4;
}

JNIEXPORT jboolean JNICALL Java_com_studio_chores_jvm_probe_BridgeProbe_call(JNIEnv* env, jclass, jstring cls,
                                                                             jstring method,
                                                                             jstring signature) {
    return callOnce(env, cls, method, signature) ? JNI_TRUE : JNI_FALSE;
}

// `times` calls within one native frame; returns how many were served.
JNIEXPORT jint JNICALL Java_com_studio_chores_jvm_probe_BridgeProbe_callRepeatedly(
    JNIEnv* env, jclass, jstring cls, jstring method, jstring signature, jint times) {
    const Utf8 c(env, cls), m(env, method), s(env, signature);
    chores::phone::JniHostBridge bridge(gVm);
    jint served = 0;
    for (jint i = 0; i < times; ++i) served += bridge.callStatic(c.get(), m.get(), s.get()) ? 1 : 0;
    return served;
}

// One call from a fresh native thread; afterwards that thread must be
// detached again (see nativeThreadLeftDetached).
JNIEXPORT jboolean JNICALL Java_com_studio_chores_jvm_probe_BridgeProbe_callFromNativeThread(
    JNIEnv* env, jclass, jstring cls, jstring method, jstring signature) {
    const Utf8 c(env, cls), m(env, method), s(env, signature);
    const std::string cs = c.get() ? c.get() : "", ms = m.get() ? m.get() : "", ss = s.get() ? s.get() : "";
    bool served = false;
    gNativeThreadDetached = false;
    std::thread worker([&] {
        served = chores::phone::JniHostBridge(gVm).callStatic(cs.c_str(), ms.c_str(), ss.c_str());
        void* threadEnv = nullptr;
        gNativeThreadDetached = gVm->GetEnv(&threadEnv, JNI_VERSION_1_4) == JNI_EDETACHED;
    });
    worker.join();
    return served ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_studio_chores_jvm_probe_BridgeProbe_nativeThreadLeftDetached(JNIEnv*,
                                                                                                 jclass) {
    return gNativeThreadDetached ? JNI_TRUE : JNI_FALSE;
}

// Raises an IllegalStateException, then asks the bridge for a call: the
// bridge must skip it and leave the exception for the caller.
JNIEXPORT jboolean JNICALL Java_com_studio_chores_jvm_probe_BridgeProbe_callOverPendingException(
    JNIEnv* env, jclass, jstring cls, jstring method, jstring signature) {
    const Utf8 c(env, cls), m(env, method), s(env, signature);
    jclass ise = env->FindClass("java/lang/IllegalStateException");
    if (!ise) return JNI_FALSE;
    env->ThrowNew(ise, "pending before the host call");
    env->DeleteLocalRef(ise);
    return chores::phone::JniHostBridge(gVm).callStatic(c.get(), m.get(), s.get()) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"

// The phone library's native entry points: the static native methods of the
// Java class com.studio.chores.NativeBridge (README.md lists them for the
// host's authors). Each one only translates its arguments and hands over to
// the process's one PhoneSession; all of them are called on the host's
// drawing thread.
#include "hosts/android/JniHostBridge.h"
#include "hosts/android/PhoneSession.h"

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Lives as long as the process: torn down only by nativeShutdown, never by a
// static destructor at exit, when the engine's own statics may be gone.
chores::phone::PhoneSession& session() {
    static auto* s = new chores::phone::PhoneSession();
    return *s;
}

// A Java string as UTF-8; "" for null. A failed conversion (out of memory)
// also reads as "" and its exception is cleared: a bad path is a missing
// folder, not a reason to throw into the host.
std::string utf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The VM handle lives in the bridge: every host call looks up through it.
    session().setHost(std::make_shared<chores::phone::JniHostBridge>(vm));
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeSetAssetRoot(JNIEnv* env, jclass,
                                                                              jstring path) {
    session().setAssetRoot(utf8(env, path));
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeSetDataDir(JNIEnv* env, jclass,
                                                                            jstring path) {
    session().setDataDir(utf8(env, path));
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeSetSeed(JNIEnv*, jclass, jlong seed) {
    // A negative long is its 64 bits: any value replays, and 0 .. 2^63-1 are
    // the runner's --seed values.
    session().setSeed(static_cast<std::uint64_t>(seed));
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeStart(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    session().start(width, height);
}

JNIEXPORT jboolean JNICALL Java_com_studio_chores_NativeBridge_nativeFrame(JNIEnv*, jclass) {
    return session().frame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeTouchBegan(JNIEnv*, jclass, jint id,
                                                                            jfloat x, jfloat y) {
    session().touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeTouchMoved(JNIEnv*, jclass, jint id,
                                                                            jfloat x, jfloat y) {
    session().touchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeTouchEnded(JNIEnv*, jclass, jint id,
                                                                            jfloat x, jfloat y) {
    session().touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeTouchCancelled(JNIEnv*, jclass, jint id,
                                                                                jfloat x, jfloat y) {
    session().touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeBackKey(JNIEnv*, jclass) {
    session().backKey();
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativePause(JNIEnv*, jclass) {
    session().pause();
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeResume(JNIEnv*, jclass) {
    session().resume();
}

JNIEXPORT void JNICALL Java_com_studio_chores_NativeBridge_nativeShutdown(JNIEnv*, jclass) {
    session().shutdown();
}

JNIEXPORT jstring JNICALL Java_com_studio_chores_NativeBridge_nativeScreenName(JNIEnv* env, jclass) {
    const std::string name = session().screenName();
    jstring s = env->NewStringUTF(name.c_str());
    if (!s && env->ExceptionCheck()) env->ExceptionClear(); // null reads as "no screen"
    return s;
}

} // extern "C"

/*
 * Borrows the thread's existing JNIEnv or attaches the thread to get one, and records which it
 * was, so that the destructor undoes only its own attachment.
 */
#include "hosts/android/JniThreadEnv.h"

namespace chores::phone {

namespace {

// The NDK's jni.h declares AttachCurrentThread with JNIEnv**, the JDK's with
// void**.
#if defined(__ANDROID__)
using AttachTarget = JNIEnv**;
#else
using AttachTarget = void**;
#endif

} // namespace

JniThreadEnv::JniThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    void* env = nullptr;
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    // Only a detached thread can be helped by attaching; any other status, such as an unsupported
    // version, leaves env_ null.
    if (status != JNI_EDETACHED) return;
    JNIEnv* attachedEnv = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<AttachTarget>(&attachedEnv), nullptr) == JNI_OK &&
        attachedEnv) {
        env_ = attachedEnv;
        attached_ = true;
    }
}

JniThreadEnv::~JniThreadEnv() {
    if (attached_) vm_->DetachCurrentThread();
}

} // namespace chores::phone

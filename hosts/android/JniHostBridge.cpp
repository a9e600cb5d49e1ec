#include "hosts/android/JniHostBridge.h"

#include "hosts/android/JniThreadEnv.h"

#include <algorithm>
#include <cstring>

namespace chores::phone {

namespace {

// How a "()R" signature's result comes back, by the descriptor R.
enum class Result { Unsupported, Void, Object, Boolean, Byte, Char, Short, Int, Long, Float, Double };

// True when [p, end) is exactly one field descriptor: a primitive, or a
// class "Lpkg/Cls;", after any number of '[' for arrays.
bool isOneType(const char* p, const char* end) {
    while (p < end && *p == '[') ++p;
    if (p == end) return false;
    if (*p == 'L') {
        const char* semi = std::find(p, end, ';');
        return semi == end - 1 && semi > p + 1;
    }
    return end - p == 1 && std::strchr("ZBCSIJFD", *p) != nullptr;
}

// The result kind of an argument-free signature ("()V", "()I",
// "()Lpkg/Cls;", "()[I"); Unsupported for anything else: arguments, a
// malformed descriptor, trailing characters.
Result resultOf(const char* signature) {
    if (signature[0] != '(' || signature[1] != ')') return Result::Unsupported;
    const char* r = signature + 2;
    const char* end = r + std::strlen(r);
    if (end - r == 1 && *r == 'V') return Result::Void;
    if (!isOneType(r, end)) return Result::Unsupported;
    switch (*r) {
    case 'Z':
        return Result::Boolean;
    case 'B':
        return Result::Byte;
    case 'C':
        return Result::Char;
    case 'S':
        return Result::Short;
    case 'I':
        return Result::Int;
    case 'J':
        return Result::Long;
    case 'F':
        return Result::Float;
    case 'D':
        return Result::Double;
    default:
        return Result::Object; // 'L' or '['
    }
}

// Clears a pending exception; true when there was one.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Calls the method; the result, if any, is dropped (the game uses none).
void invoke(JNIEnv* env, jclass cls, jmethodID m, Result result) {
    switch (result) {
    case Result::Void:
        env->CallStaticVoidMethod(cls, m);
        break;
    case Result::Object:
        if (jobject o = env->CallStaticObjectMethod(cls, m)) env->DeleteLocalRef(o);
        break;
    case Result::Boolean:
        env->CallStaticBooleanMethod(cls, m);
        break;
    case Result::Byte:
        env->CallStaticByteMethod(cls, m);
        break;
    case Result::Char:
        env->CallStaticCharMethod(cls, m);
        break;
    case Result::Short:
        env->CallStaticShortMethod(cls, m);
        break;
    case Result::Int:
        env->CallStaticIntMethod(cls, m);
        break;
    case Result::Long:
        env->CallStaticLongMethod(cls, m);
        break;
    case Result::Float:
        env->CallStaticFloatMethod(cls, m);
        break;
    case Result::Double:
        env->CallStaticDoubleMethod(cls, m);
        break;
    case Result::Unsupported:
        break;
    }
}

} // namespace

bool JniHostBridge::callStatic(const char* cls, const char* method, const char* signature) {
    if (!vm_ || !cls || !method || !signature || !*cls || !*method) return false;
    const Result result = resultOf(signature);
    if (result == Result::Unsupported) return false;

    const JniThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return false;
    // An exception the host left pending is not ours to swallow, and no JNI
    // call may be made over it: skip the call and leave it for the host.
    if (env->ExceptionCheck()) return false;

    jclass hostClass = env->FindClass(cls);
    if (!hostClass) {
        clearPending(env); // NoClassDefFoundError (or its initialiser's error)
        return false;
    }
    jmethodID m = env->GetStaticMethodID(hostClass, method, signature);
    if (!m) {
        clearPending(env); // NoSuchMethodError
        env->DeleteLocalRef(hostClass);
        return false;
    }
    invoke(env, hostClass, m, result);
    clearPending(env); // whatever the host's method threw stays in the host
    env->DeleteLocalRef(hostClass);
    return true;
}

} // namespace chores::phone

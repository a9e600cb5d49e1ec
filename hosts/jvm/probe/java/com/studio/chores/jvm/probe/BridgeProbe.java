package com.studio.chores.jvm.probe;

/** The probe library's entry points (libchores_jni_probe.so). */
final class BridgeProbe {
    private BridgeProbe() {}

    /** One host-bridge call on this thread; true when the method was found and called. */
    static native boolean call(String cls, String method, String signature);

    /** That many calls within one native frame; returns how many were served. */
    static native int callRepeatedly(String cls, String method, String signature, int times);

    /** One call from a native thread the VM has not seen before. */
    static native boolean callFromNativeThread(String cls, String method, String signature);

    /** Whether that thread was detached again after its call. */
    static native boolean nativeThreadLeftDetached();

    /** A call asked for while an IllegalStateException is pending; it then throws. */
    static native boolean callOverPendingException(String cls, String method, String signature);
}

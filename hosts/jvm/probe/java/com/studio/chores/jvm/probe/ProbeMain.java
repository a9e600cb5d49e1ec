package com.studio.chores.jvm.probe;

import java.nio.file.Paths;

/**
 * Drives the host bridge through the probe library and checks each call's
 * outcome against the probe host's own counters.
 *
 * <pre>java -Xcheck:jni -cp chores-jvm-probe.jar com.studio.chores.jvm.probe.ProbeMain path/to/libchores_jni_probe.so</pre>
 *
 * Exit status 0 on success, 1 with a message on stderr otherwise.
 */
public final class ProbeMain {
    private static final String HOST = "com/studio/chores/jvm/probe/ProbeHost";
    private static final String BROKEN = "com/studio/chores/jvm/probe/BrokenHost";

    /** One call: `counted` is the probe host method that must have run once, null for none. */
    private record Case(String cls, String method, String signature, String counted) {
        boolean served() {
            return counted != null;
        }

        @Override
        public String toString() {
            return cls + "." + method + " " + signature;
        }
    }

    private static final Case[] CASES = {
        // Every kind of result is called, and its result dropped.
        new Case(HOST, "voidCall", "()V", "voidCall"),
        new Case(HOST, "objectCall", "()Ljava/lang/Object;", "objectCall"),
        new Case(HOST, "arrayCall", "()[I", "arrayCall"),
        new Case(HOST, "nestedArrayCall", "()[[Ljava/lang/String;", "nestedArrayCall"),
        new Case(HOST, "booleanCall", "()Z", "booleanCall"),
        new Case(HOST, "byteCall", "()B", "byteCall"),
        new Case(HOST, "charCall", "()C", "charCall"),
        new Case(HOST, "shortCall", "()S", "shortCall"),
        new Case(HOST, "intCall", "()I", "intCall"),
        new Case(HOST, "longCall", "()J", "longCall"),
        new Case(HOST, "floatCall", "()F", "floatCall"),
        new Case(HOST, "doubleCall", "()D", "doubleCall"),
        // The host's exception stays in the host; the call counts as made.
        new Case(HOST, "throwingCall", "()V", "throwingCall"),
        // Failed lookups: nothing is called, nothing is left pending.
        new Case(HOST, "noSuchMethod", "()V", null),
        new Case(HOST, "voidCall", "()I", null),
        new Case(HOST, "instanceCall", "()V", null),
        new Case("com/studio/chores/jvm/probe/Gone", "voidCall", "()V", null),
        new Case(BROKEN, "voidCall", "()V", null), // ExceptionInInitializerError
        new Case(BROKEN, "voidCall", "()V", null), // then NoClassDefFoundError
        // Never looked up: the game passes no arguments, so none is called
        // without them, and a malformed signature is refused as it stands.
        new Case(HOST, "argumentCall", "(I)V", null),
        new Case(HOST, "voidCall", "", null),
        new Case(HOST, "voidCall", "(", null),
        new Case(HOST, "voidCall", "()", null),
        new Case(HOST, "voidCall", "()VV", null),
        new Case(HOST, "voidCall", "V", null),
        new Case(HOST, "voidCall", "()Q", null),
        new Case(HOST, "voidCall", "()L;", null),
        new Case(HOST, "objectCall", "()Ljava/lang/Object", null),
        new Case(HOST, "objectCall", "()Ljava/lang/Object;;", null),
        new Case(HOST, "arrayCall", "()[", null),
        new Case(HOST, "voidCall", null, null),
        new Case(HOST, null, "()V", null),
        new Case(null, "voidCall", "()V", null),
        new Case("", "voidCall", "()V", null),
        new Case(HOST, "", "()V", null),
        // After all of that, calls still go through.
        new Case(HOST, "voidCall", "()V", "voidCall"),
    };

    /** A check that did not hold. */
    private static final class Failure extends Exception {
        Failure(String message) {
            super(message);
        }
    }

    private ProbeMain() {}

    public static void main(String[] args) {
        int status = 0;
        try {
            if (args.length != 1) throw new Failure("usage: ProbeMain path/to/libchores_jni_probe.so");
            System.load(Paths.get(args[0]).toAbsolutePath().toString());
            run();
        } catch (Failure f) {
            System.err.println("probe: FAIL: " + f.getMessage());
            status = 1;
        } catch (Throwable t) {
            System.err.println("probe: FAIL: an exception escaped:");
            t.printStackTrace();
            status = 1;
        }
        System.exit(status);
    }

    private static void check(boolean ok, String message) throws Failure {
        if (!ok) throw new Failure(message);
    }

    private static void run() throws Failure {
        for (Case c : CASES) {
            int before = ProbeHost.totalCalls();
            int countedBefore = c.served() ? ProbeHost.calls(c.counted()) : 0;
            boolean served = BridgeProbe.call(c.cls(), c.method(), c.signature());
            check(served == c.served(), c + ": served " + served + ", expected " + c.served());
            check(ProbeHost.totalCalls() == before + (c.served() ? 1 : 0),
                    c + ": the probe host counted " + (ProbeHost.totalCalls() - before) + " calls");
            if (c.served()) check(ProbeHost.calls(c.counted()) == countedBefore + 1, c + ": " + c.counted() + " not called");
        }
        check(ProbeHost.lastThread().equals(Thread.currentThread().getName()),
                "the host was called on '" + ProbeHost.lastThread() + "', not the caller's thread");

        // Many calls in one native frame: every local reference must be let go
        // of (-Xcheck:jni reports the excess), on success and on failure alike.
        final int many = 500;
        check(BridgeProbe.callRepeatedly(HOST, "voidCall", "()V", many) == many, "repeated void calls");
        check(BridgeProbe.callRepeatedly(HOST, "objectCall", "()Ljava/lang/Object;", many) == many,
                "repeated object calls");
        check(BridgeProbe.callRepeatedly(HOST, "noSuchMethod", "()V", many) == 0, "repeated missing method");
        check(BridgeProbe.callRepeatedly(HOST, "throwingCall", "()V", many) == many, "repeated throwing calls");

        // A thread the VM has never seen is attached for the call and let go after.
        int before = ProbeHost.calls("voidCall");
        check(BridgeProbe.callFromNativeThread(HOST, "voidCall", "()V"), "call from a native thread not served");
        check(ProbeHost.calls("voidCall") == before + 1, "call from a native thread did not reach the host");
        check(!ProbeHost.lastThread().equals(Thread.currentThread().getName()),
                "the native thread's call ran on the caller's thread");
        check(BridgeProbe.nativeThreadLeftDetached(), "the native thread was left attached");
        check(!BridgeProbe.callFromNativeThread("com/studio/chores/jvm/probe/Gone", "voidCall", "()V"),
                "a missing class was served on a native thread");
        check(BridgeProbe.nativeThreadLeftDetached(), "the native thread was left attached after a failed lookup");

        // An exception the caller left pending is neither swallowed nor called over.
        before = ProbeHost.totalCalls();
        try {
            BridgeProbe.callOverPendingException(HOST, "voidCall", "()V");
            throw new Failure("the pending exception was swallowed");
        } catch (IllegalStateException e) {
            check("pending before the host call".equals(e.getMessage()), "another exception: " + e);
        }
        check(ProbeHost.totalCalls() == before, "a call was made over a pending exception");

        System.out.println("probe: ok (" + CASES.length + " cases)");
    }
}

package com.studio.chores.jvm.probe;

import java.util.HashMap;
import java.util.Map;

/** A host class with one static method per kind of result, counting its calls. */
public final class ProbeHost {
    private static final Map<String, Integer> CALLS = new HashMap<>();
    private static String lastThread = "";

    private ProbeHost() {}

    private static void hit(String method) {
        CALLS.merge(method, 1, Integer::sum);
        lastThread = Thread.currentThread().getName();
    }

    static int calls(String method) {
        return CALLS.getOrDefault(method, 0);
    }

    static int totalCalls() {
        int n = 0;
        for (int c : CALLS.values()) n += c;
        return n;
    }

    static String lastThread() {
        return lastThread;
    }

    public static void voidCall() {
        hit("voidCall");
    }

    public static Object objectCall() {
        hit("objectCall");
        return new Object();
    }

    public static int[] arrayCall() {
        hit("arrayCall");
        return new int[] {1, 2, 3};
    }

    public static String[][] nestedArrayCall() {
        hit("nestedArrayCall");
        return new String[][] {{"a"}};
    }

    public static boolean booleanCall() {
        hit("booleanCall");
        return true;
    }

    public static byte byteCall() {
        hit("byteCall");
        return 1;
    }

    public static char charCall() {
        hit("charCall");
        return 'c';
    }

    public static short shortCall() {
        hit("shortCall");
        return 2;
    }

    public static int intCall() {
        hit("intCall");
        return 3;
    }

    public static long longCall() {
        hit("longCall");
        return 4L;
    }

    public static float floatCall() {
        hit("floatCall");
        return 5f;
    }

    public static double doubleCall() {
        hit("doubleCall");
        return 6.0;
    }

    public static void throwingCall() {
        hit("throwingCall");
        throw new IllegalStateException("thrown by the host");
    }

    public static void argumentCall(int value) {
        hit("argumentCall");
    }

    public void instanceCall() {
        hit("instanceCall");
    }
}

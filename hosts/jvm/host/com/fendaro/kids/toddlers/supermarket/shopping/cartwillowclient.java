package com.fendaro.kids.toddlers.supermarket.shopping;

/**
 * Stand-in for the phone host's class that the game calls into: serves both
 * static methods and counts the calls, so the stand-in host can check what
 * reached it. Compiled into its own jar, so a run can leave it off the class
 * path and be a host without the class.
 */
public final class cartwillowclient {
    private static final cartwillowclient INSTANCE = new cartwillowclient();
    private static int interstitials;
    private static int instances;
    private static String lastThread = "";

    private cartwillowclient() {}

    /** The full-screen advertisement between screens. */
    public static void displayInterstitial() {
        ++interstitials;
        lastThread = Thread.currentThread().getName();
    }

    /** The home screen's back key; the game ignores the object. */
    public static cartwillowclient getInstance() {
        ++instances;
        lastThread = Thread.currentThread().getName();
        return INSTANCE;
    }

    public static int interstitialCalls() {
        return interstitials;
    }

    public static int instanceCalls() {
        return instances;
    }

    /** Name of the thread the latest call came in on; "" before any. */
    public static String lastCallThread() {
        return lastThread;
    }
}

package com.studio.chores;

/**
 * The native entry points of libchores.so. The host loads the library first
 * (System.loadLibrary("chores") on the phone, System.load(path) elsewhere);
 * this class loads nothing itself, so any host decides where the library
 * comes from.
 *
 * <p>Call everything from the thread that draws (the GL thread on the phone).
 * Calls before nativeStart or after nativeShutdown are ignored.
 */
public final class NativeBridge {
    private NativeBridge() {}

    /** Folder the game reads its art, particles and sounds from. Before the first nativeStart. */
    public static native void nativeSetAssetRoot(String path);

    /** Folder for the settings file (made if missing). Before the first nativeStart. */
    public static native void nativeSetDataDir(String path);

    /**
     * Optional, before the first nativeStart: fixes the random seed (and the
     * clock the game reads) so a session replays exactly, as for replays and
     * tests; the same seed, surface size and input play the same game as the
     * headless runner's --seed. Without it every launch seeds from the clock.
     */
    public static native void nativeSetSeed(long seed);

    /**
     * The drawing surface was created, width x height device pixels. The first
     * call launches the game; later calls (a re-created surface) restore its
     * graphics without launching again.
     */
    public static native void nativeStart(int width, int height);

    /** Runs one 1/60 s frame; false when none ran (not started, or paused). */
    public static native boolean nativeFrame();

    /** Touches in view pixels of the surface, origin top left; id is the pointer id. */
    public static native void nativeTouchBegan(int id, float x, float y);

    public static native void nativeTouchMoved(int id, float x, float y);

    public static native void nativeTouchEnded(int id, float x, float y);

    public static native void nativeTouchCancelled(int id, float x, float y);

    /** The back key was pressed. */
    public static native void nativeBackKey();

    /** The activity left the screen: no frames, no sound until nativeResume. */
    public static native void nativePause();

    /** The activity is back. */
    public static native void nativeResume();

    /** Tears the game down for good (tests); every later call is ignored. */
    public static native void nativeShutdown();

    /** Class name of the running screen ("HelloWorld"), "" before start; for logs and tests. */
    public static native String nativeScreenName();
}

package com.studio.chores.jvm;

import com.studio.chores.NativeBridge;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * A stand-in for the phone host: loads libchores.so, starts the game on a
 * surface, plays home -> level select -> the supermarket -> back home with
 * taps in view pixels, and checks what reached the host class.
 *
 * <pre>
 * java -cp chores-jvm-host.jar[:chores-jvm-host-class.jar] com.studio.chores.jvm.StandInHost \
 *      --library path/to/libchores.so --host present|absent [--size WxH]
 * </pre>
 *
 * "--host present" expects the host class on the class path and checks that a
 * level tap reached displayInterstitial and the home back key getInstance;
 * "--host absent" expects it missing and checks that every screen works the
 * same. Exit status 0 on success, 1 with a message on stderr otherwise.
 */
public final class StandInHost {
    private static final float DESIGN_W = 1024f;
    private static final float DESIGN_H = 768f;
    private static final int FPS = 60;

    /** A check that did not hold. */
    private static final class Failure extends Exception {
        Failure(String message) {
            super(message);
        }
    }

    private final int width;
    private final int height;
    private final boolean expectHostClass;
    private final HostClassProbe host = HostClassProbe.find();
    private int framesRun;

    private StandInHost(int width, int height, boolean expectHostClass) {
        this.width = width;
        this.height = height;
        this.expectHostClass = expectHostClass;
    }

    public static void main(String[] args) {
        int status;
        try {
            status = launch(args);
        } catch (Failure f) {
            System.err.println("stand-in host: FAIL: " + f.getMessage());
            status = 1;
        } catch (Throwable t) {
            // An exception out of a native call is a fault of the library.
            System.err.println("stand-in host: FAIL: an exception escaped:");
            t.printStackTrace();
            status = 1;
        }
        System.exit(status);
    }

    private static int launch(String[] args) throws Exception {
        String library = null;
        String hostMode = null;
        int w = 1024;
        int h = 768;
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            String v = i + 1 < args.length ? args[i + 1] : null;
            if (v == null) throw new Failure("usage: " + a + " needs a value");
            ++i;
            switch (a) {
                case "--library":
                    library = v;
                    break;
                case "--host":
                    hostMode = v;
                    break;
                case "--size":
                    String[] wh = v.split("x");
                    if (wh.length != 2) throw new Failure("usage: --size WxH");
                    w = Integer.parseInt(wh[0]);
                    h = Integer.parseInt(wh[1]);
                    break;
                default:
                    throw new Failure("usage: unknown option " + a);
            }
        }
        if (library == null) throw new Failure("usage: --library path/to/libchores.so");
        if (!"present".equals(hostMode) && !"absent".equals(hostMode))
            throw new Failure("usage: --host present|absent");
        System.load(Paths.get(library).toAbsolutePath().toString());

        Path work = Files.createTempDirectory("chores-jvm-host");
        try {
            TestArt.writeAll(work.resolve("art"));
            new StandInHost(w, h, "present".equals(hostMode)).play(work);
        } finally {
            removeAll(work);
        }
        return 0;
    }

    private void play(Path work) throws Failure {
        check(host.present() == expectHostClass, expectHostClass
                ? "the host class is not on the class path"
                : "the host class is on the class path of a run meant to lack it");

        // Before start nothing runs and nothing breaks.
        NativeBridge.nativeTouchBegan(0, 10, 10);
        NativeBridge.nativeTouchEnded(0, 10, 10);
        NativeBridge.nativeBackKey();
        NativeBridge.nativePause();
        NativeBridge.nativeResume();
        check(!NativeBridge.nativeFrame(), "a frame ran before nativeStart");
        check(NativeBridge.nativeScreenName().isEmpty(), "a screen exists before nativeStart");

        NativeBridge.nativeSetAssetRoot(work.resolve("art").toString());
        NativeBridge.nativeSetDataDir(work.resolve("data").toString());
        NativeBridge.nativeStart(width, height);
        frames(1);
        expectScreen("HelloWorld");
        check(Files.isRegularFile(work.resolve("data").resolve("settings.xml")),
                "the launch flushed no settings file into the data folder");

        // Home: play is armed 3 s after creation; level select 0.8 s after the tap.
        frames(seconds(3.2));
        tap(435, 198);
        awaitScreen("LevelScreen", seconds(0.8) + 3);
        expectHostCalls(0, 0);

        // The surface is re-created: the game keeps its screen.
        NativeBridge.nativeStart(width, height);
        frames(2);
        expectScreen("LevelScreen");

        // In the background no frame runs.
        NativeBridge.nativePause();
        check(!NativeBridge.nativeFrame(), "a frame ran after nativePause");
        NativeBridge.nativeResume();
        check(NativeBridge.nativeFrame(), "no frame ran after nativeResume");

        // Page 1's picture: an advertisement on every tap, one level 2 s later.
        tap(512, 384);
        expectHostCalls(1, 0);
        tap(512, 384);
        expectHostCalls(2, 0);
        awaitScreen("MarketScene", seconds(2) + 3);

        // Back key: the level leads to level select, level select home, and home
        // calls the host.
        NativeBridge.nativeBackKey();
        awaitScreen("LevelScreen", 3);
        NativeBridge.nativeBackKey();
        awaitScreen("HelloWorld", 3);
        NativeBridge.nativeBackKey();
        frames(2);
        expectScreen("HelloWorld");
        expectHostCalls(2, 1);
        if (expectHostClass) {
            check(host.lastCallThread().equals(Thread.currentThread().getName()),
                    "the host was called on thread '" + host.lastCallThread() + "', not the drawing thread");
        }

        NativeBridge.nativeShutdown();
        check(!NativeBridge.nativeFrame(), "a frame ran after nativeShutdown");
        check(NativeBridge.nativeScreenName().isEmpty(), "a screen is left after nativeShutdown");
        NativeBridge.nativeStart(width, height);
        NativeBridge.nativeTouchBegan(0, 10, 10);
        NativeBridge.nativeBackKey();
        check(!NativeBridge.nativeFrame(), "nativeStart after nativeShutdown started the game again");

        System.out.println("stand-in host: ok (" + width + "x" + height + ", host class "
                + (expectHostClass ? "present" : "absent") + ", " + framesRun + " frames)");
    }

    // --- driving ----------------------------------------------------------------

    private static int seconds(double s) {
        return (int) Math.round(s * FPS);
    }

    private void frames(int n) throws Failure {
        for (int i = 0; i < n; ++i) {
            check(NativeBridge.nativeFrame(), "nativeFrame ran no frame at frame " + framesRun);
            ++framesRun;
        }
    }

    /** Down in one frame, up in the next, at a design point (origin bottom left). */
    private void tap(float x, float y) throws Failure {
        float vx = x * width / DESIGN_W;
        float vy = (DESIGN_H - y) * height / DESIGN_H;
        NativeBridge.nativeTouchBegan(0, vx, vy);
        frames(1);
        NativeBridge.nativeTouchEnded(0, vx, vy);
        frames(1);
    }

    private void awaitScreen(String screen, int maxFrames) throws Failure {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (screen.equals(NativeBridge.nativeScreenName())) return;
        }
        throw new Failure("expected " + screen + " within " + maxFrames + " frames; the screen is '"
                + NativeBridge.nativeScreenName() + "' at frame " + framesRun);
    }

    // --- checks -------------------------------------------------------------------

    private static void check(boolean ok, String message) throws Failure {
        if (!ok) throw new Failure(message);
    }

    private void expectScreen(String screen) throws Failure {
        String now = NativeBridge.nativeScreenName();
        check(screen.equals(now), "expected " + screen + " at frame " + framesRun + ", the screen is '" + now + "'");
    }

    /** Calls that reached the host class; a host without it counts none. */
    private void expectHostCalls(int interstitials, int instances) throws Failure {
        if (!expectHostClass) return;
        check(host.interstitials() == interstitials, "displayInterstitial reached the host "
                + host.interstitials() + " times at frame " + framesRun + ", expected " + interstitials);
        check(host.instances() == instances, "getInstance reached the host " + host.instances()
                + " times at frame " + framesRun + ", expected " + instances);
    }

    private static void removeAll(Path folder) throws IOException {
        try (Stream<Path> all = Files.walk(folder)) {
            all.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}

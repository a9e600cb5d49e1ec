package com.studio.chores.jvm;

import com.studio.chores.NativeBridge;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * A stand-in for the phone host: loads libchores.so and starts the game on a
 * surface. By default it plays home -> level select -> the supermarket -> back
 * home with taps in view pixels on its own art, and checks what reached the
 * host class; with --script it plays a script of the headless runner on the
 * generated asset pack with a fixed seed.
 *
 * <pre>
 * java -cp chores-jvm-host.jar[:chores-jvm-host-class.jar] com.studio.chores.jvm.StandInHost \
 *      --library path/to/libchores.so --host present|absent [--size WxH]
 * java -cp ... com.studio.chores.jvm.StandInHost --library path/to/libchores.so \
 *      --script FILE --assets DIR --seed N [--expect-screen NAME] [--size WxH] \
 *      [--host present|absent] [--compare-trace FILE]
 * </pre>
 *
 * "--host present" expects the host class on the class path and checks that a
 * level tap reached displayInterstitial and the home back key getInstance;
 * "--host absent" expects it missing and checks that every screen works the
 * same. A script run checks the screen it ends on against --expect-screen, and
 * with --compare-trace its screens and host calls, frame by frame, against the
 * trace chores-sim wrote for the same script, seed and size. Exit status 0 on
 * success, 1 with a message on stderr otherwise.
 */
public final class StandInHost {
    private static final int FPS = 60;

    /** A check that did not hold, or a bad command line or script. */
    static final class Failure extends Exception {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    /** The command line; null for an option not given. */
    private static final class Options {
        String library;
        String hostMode;
        int width = 1024;
        int height = 768;
        String script;
        String assets;
        Long seed;
        String expectScreen;
        String compareTrace;
    }

    private final int width;
    private final int height;
    private final boolean expectHostClass;
    private final HostClassProbe host = HostClassProbe.find();
    private final DesignFrame design;
    private int framesRun;

    private StandInHost(int width, int height, boolean expectHostClass) {
        this.width = width;
        this.height = height;
        this.expectHostClass = expectHostClass;
        this.design = new DesignFrame(width, height);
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

    private static Options parse(String[] args) throws Failure {
        Options o = new Options();
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            String v = i + 1 < args.length ? args[i + 1] : null;
            if (v == null) throw new Failure("usage: " + a + " needs a value");
            ++i;
            switch (a) {
                case "--library":
                    o.library = v;
                    break;
                case "--host":
                    o.hostMode = v;
                    break;
                case "--size":
                    String[] wh = v.split("x", -1);
                    if (wh.length != 2) throw new Failure("usage: --size WxH");
                    o.width = positive("--size", wh[0]);
                    o.height = positive("--size", wh[1]);
                    break;
                case "--script":
                    o.script = v;
                    break;
                case "--assets":
                    o.assets = v;
                    break;
                case "--seed":
                    o.seed = seed(v);
                    break;
                case "--expect-screen":
                    o.expectScreen = v;
                    break;
                case "--compare-trace":
                    o.compareTrace = v;
                    break;
                default:
                    throw new Failure("usage: unknown option " + a);
            }
        }
        if (o.library == null) throw new Failure("usage: --library path/to/libchores.so");
        if (o.hostMode != null && !"present".equals(o.hostMode) && !"absent".equals(o.hostMode))
            throw new Failure("usage: --host present|absent");
        if (o.script == null) {
            if (o.hostMode == null) throw new Failure("usage: --host present|absent");
            if (o.assets != null || o.seed != null || o.expectScreen != null || o.compareTrace != null)
                throw new Failure("usage: --assets, --seed, --expect-screen and --compare-trace go with --script");
        } else if (o.assets == null || o.seed == null) {
            throw new Failure("usage: --script FILE needs --assets DIR and --seed N");
        }
        return o;
    }

    /** The runner's range of seeds, so every seed it takes plays here too. */
    private static long seed(String v) throws Failure {
        if (v.matches("[0-9]+")) {
            try {
                return Long.parseLong(v);
            } catch (NumberFormatException e) {
                // beyond 2^63-1: reported below
            }
        }
        throw new Failure("usage: --seed: '" + v + "' is not a whole number from 0 to 2^63-1");
    }

    private static int positive(String option, String v) throws Failure {
        try {
            int n = Integer.parseInt(v);
            if (n > 0) return n;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new Failure("usage: " + option + ": '" + v + "' is not a whole number above 0");
    }

    private static int launch(String[] args) throws Exception {
        Options o = parse(args);
        List<Script.Command> script = null;
        if (o.script != null) {
            // Bytes as they are: the runner reads the script byte by byte too.
            script = Script.parse(new String(readFile("--script", o.script), StandardCharsets.ISO_8859_1));
            check(Files.isDirectory(path("--assets", o.assets)), "--assets: no folder '" + o.assets + "'");
        }
        List<String> runnerEvents = null;
        if (o.compareTrace != null) {
            runnerEvents = RunnerTrace.events(new String(readFile("--compare-trace", o.compareTrace),
                    StandardCharsets.ISO_8859_1));
            check(!runnerEvents.isEmpty(), "--compare-trace: '" + o.compareTrace + "' holds no screens");
        }
        System.load(path("--library", o.library).toAbsolutePath().toString());

        Path work = Files.createTempDirectory("chores-jvm-host");
        try {
            if (script == null) {
                TestArt.writeAll(work.resolve("art"));
                new StandInHost(o.width, o.height, "present".equals(o.hostMode)).play(work);
            } else {
                new StandInHost(o.width, o.height, !"absent".equals(o.hostMode))
                        .playScript(o, script, runnerEvents, work);
            }
        } finally {
            removeAll(work);
        }
        return 0;
    }

    private static byte[] readFile(String option, String file) throws Failure {
        try {
            return Files.readAllBytes(path(option, file));
        } catch (IOException e) {
            throw new Failure(option + ": cannot read '" + file + "'");
        }
    }

    private static Path path(String option, String name) throws Failure {
        try {
            return Paths.get(name);
        } catch (InvalidPathException e) {
            throw new Failure(option + ": '" + name + "' is no path");
        }
    }

    /**
     * Plays a runner's script the way the runner does: the asset folder, a
     * fresh data folder and the seed first, the surface, then the script,
     * with no frame in between.
     */
    private void playScript(Options o, List<Script.Command> script, List<String> runnerEvents, Path work)
            throws Failure {
        if (o.hostMode != null) checkHostClassPresence();
        NativeBridge.nativeSetAssetRoot(Paths.get(o.assets).toAbsolutePath().toString());
        NativeBridge.nativeSetDataDir(work.resolve("data").toString());
        NativeBridge.nativeSetSeed(o.seed);
        NativeBridge.nativeStart(width, height);
        ScriptPlayer player = new ScriptPlayer(width, height, host);
        player.play(script);
        String screen = NativeBridge.nativeScreenName();
        long frames = player.framesRun();
        if (o.expectScreen != null) {
            check(o.expectScreen.equals(screen), "expected the script to end on " + o.expectScreen + "; the screen is '"
                    + screen + "' after " + frames + " frames");
        }
        if (runnerEvents != null) compare(runnerEvents, player.events());
        if (host.present() && host.interstitials() + host.instances() > 0) checkHostThread();
        NativeBridge.nativeShutdown();
        System.out.println("stand-in host: ok (script " + Paths.get(o.script).getFileName() + ", " + width + "x"
                + height + ", seed " + o.seed + ", host class " + (host.present() ? "present" : "absent")
                + ", screen '" + screen + "', " + frames + " frames, " + player.events().size() + " events)");
    }

    /** The runner's screens and host calls against the stand-in's, frame by frame. */
    private static void compare(List<String> runner, List<String> standIn) throws Failure {
        int n = Math.min(runner.size(), standIn.size());
        for (int i = 0; i < n; ++i) {
            check(runner.get(i).equals(standIn.get(i)), "the hosts part at event " + (i + 1) + ": the runner's trace has '"
                    + runner.get(i) + "', the stand-in saw '" + standIn.get(i) + "'");
        }
        if (runner.size() > n) throw new Failure("the stand-in never saw the runner's '" + runner.get(n) + "'");
        if (standIn.size() > n) throw new Failure("the runner's trace lacks the stand-in's '" + standIn.get(n) + "'");
    }

    private void checkHostClassPresence() throws Failure {
        check(host.present() == expectHostClass, expectHostClass
                ? "the host class is not on the class path"
                : "the host class is on the class path of a run meant to lack it");
    }

    private void checkHostThread() throws Failure {
        check(host.lastCallThread().equals(Thread.currentThread().getName()),
                "the host was called on thread '" + host.lastCallThread() + "', not the drawing thread");
    }

    private void play(Path work) throws Failure {
        checkHostClassPresence();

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
        if (expectHostClass) checkHostThread();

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
        float vx = design.viewX(x);
        float vy = design.viewY(y);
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

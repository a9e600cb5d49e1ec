package com.studio.chores.jvm;

import com.studio.chores.NativeBridge;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * Plays a runner's script through the library's entry points, as the phone
 * host would, spending frames exactly as the runner does (hosts/sim/Script.h,
 * F = frames run before the command):
 *
 * <pre>
 *   command            delivered at frame          frames the command runs
 *   down/move/up/...   F + 1 (with the next frame)  0
 *   tap X Y            down F + 1, up F + 2         1
 *   drag ... S         down F + 1, move i at F+1+i  N + 1, N = round(S * 60)
 *                      (i = 1..N, move N at the end point), up F + N + 2
 *   background         nativePause: the frames asked for run none
 *   surface            nativeStart again with the same surface
 * </pre>
 *
 * After every frame it notes what the runner's trace would show of that
 * frame: a screen that started, and each call that reached the host class.
 */
final class ScriptPlayer {
    private interface TouchCall {
        void send(int id, float x, float y);
    }

    /** The entry point of each touch command. */
    private static final Map<Script.Op, TouchCall> TOUCHES = Map.of(
            Script.Op.DOWN, NativeBridge::nativeTouchBegan,
            Script.Op.MOVE, NativeBridge::nativeTouchMoved,
            Script.Op.UP, NativeBridge::nativeTouchEnded,
            Script.Op.CANCEL, NativeBridge::nativeTouchCancelled);

    private final int width;
    private final int height;
    private final DesignFrame design;
    private final HostClassProbe host;
    private final List<String> events = new ArrayList<>();
    private long framesRun; // nativeFrame calls that ran a frame: the engine's frame count
    private String screen = "";
    private int interstitials;
    private int instances;

    ScriptPlayer(int width, int height, HostClassProbe host) {
        this.width = width;
        this.height = height;
        this.design = new DesignFrame(width, height);
        this.host = host;
    }

    void play(List<Script.Command> commands) {
        for (Script.Command c : commands) play(c);
    }

    long framesRun() {
        return framesRun;
    }

    /** "frame N: scene NAME" and "frame N: host METHOD", in the order they happened. */
    List<String> events() {
        return events;
    }

    static String event(long frame, String kind, String what) {
        return "frame " + frame + ": " + kind + " " + what;
    }

    private void play(Script.Command c) {
        switch (c.op()) {
            case FRAMES:
                frames(c.frames());
                break;
            case DOWN:
            case MOVE:
            case UP:
            case CANCEL:
                touch(TOUCHES.get(c.op()), c.touchId(), c.x1(), c.y1());
                break;
            case TAP:
                touch(NativeBridge::nativeTouchBegan, 0, c.x1(), c.y1());
                frames(1);
                touch(NativeBridge::nativeTouchEnded, 0, c.x1(), c.y1());
                break;
            case DRAG:
                drag(c);
                break;
            case BACK:
                NativeBridge.nativeBackKey();
                break;
            case BACKGROUND:
                NativeBridge.nativePause();
                break;
            case FOREGROUND:
                NativeBridge.nativeResume();
                break;
            case SURFACE:
                NativeBridge.nativeStart(width, height);
                break;
            case SKIPPED:
                break;
        }
    }

    private void touch(TouchCall call, int id, float x, float y) {
        call.send(id, design.viewX(x), design.viewY(y));
    }

    private void drag(Script.Command c) {
        touch(NativeBridge::nativeTouchBegan, 0, c.x1(), c.y1());
        frames(1);
        long n = c.frames();
        for (long i = 1; i <= n; ++i) {
            // The runner's arithmetic: float difference, double step, and the
            // last step exactly on the end point, whatever rounding did.
            double t = (double) i / (double) n;
            float x = i == n ? c.x2() : (float) (c.x1() + (c.x2() - c.x1()) * t);
            float y = i == n ? c.y2() : (float) (c.y1() + (c.y2() - c.y1()) * t);
            touch(NativeBridge::nativeTouchMoved, 0, x, y);
            frames(1);
        }
        touch(NativeBridge::nativeTouchEnded, 0, c.x2(), c.y2());
    }

    private void frames(long n) {
        for (long i = 0; i < n; ++i) {
            if (!NativeBridge.nativeFrame()) continue; // in the background
            ++framesRun;
            note();
        }
    }

    private void note() {
        String now = NativeBridge.nativeScreenName();
        if (now == null) now = "";
        if (!now.equals(screen)) {
            screen = now;
            events.add(event(framesRun, "scene", now));
        }
        for (int n = host.interstitials(); interstitials < n; ++interstitials)
            events.add(event(framesRun, "host", "displayInterstitial"));
        for (int n = host.instances(); instances < n; ++instances)
            events.add(event(framesRun, "host", "getInstance"));
    }
}

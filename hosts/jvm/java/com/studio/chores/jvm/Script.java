package com.studio.chores.jvm;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * A script of the headless runner, read as the runner reads it
 * (hosts/sim/Script.cpp): one command per line, '#' starts a comment, blank
 * lines are skipped, coordinates are design points (1024 x 768, origin bottom
 * left) and seconds become round(S * 60) frames. The number forms and limits
 * are the runner's, so a script plays to the same frames on both hosts.
 *
 * <p>"dump" and "screenshot" are read and skipped: this host keeps no scene
 * graph and draws nothing, and neither changes the game. "expect" lines are
 * skipped unread for the same reason: what they check is the runner's scene
 * dump, which this host cannot see, and a check that holds changes nothing,
 * so the runner's trace of the same script still compares (its words may be
 * quoted text holding '#', which this reader does not take apart). A
 * "relaunch" is refused: the library runs once per process and ignores a
 * nativeStart after nativeShutdown, so a second launch cannot be played.
 */
final class Script {
    private Script() {}

    enum Op { FRAMES, DOWN, MOVE, UP, CANCEL, TAP, DRAG, BACK, BACKGROUND, FOREGROUND, SURFACE, SKIPPED }

    /**
     * One command. frames: FRAMES' count, DRAG's moves; x1/y1 the touch (the
     * drag's start), x2/y2 the drag's end, all in design points.
     */
    record Command(Op op, int line, long frames, int touchId, float x1, float y1, float x2, float y2) {}

    /** Most frames one command may ask for: an hour of play. */
    static final long MAX_FRAMES_PER_COMMAND = 60L * 60 * 60;
    /** Coordinates beyond this are typing mistakes, not touches. */
    static final double MAX_COORDINATE = 1e6;

    private record Syntax(String name, Op op, int args, String usage) {}

    private static final Syntax[] SYNTAX = {
        new Syntax("wait", Op.FRAMES, 1, "S"),
        new Syntax("frames", Op.FRAMES, 1, "N"),
        new Syntax("down", Op.DOWN, 3, "ID X Y"),
        new Syntax("move", Op.MOVE, 3, "ID X Y"),
        new Syntax("up", Op.UP, 3, "ID X Y"),
        new Syntax("cancel", Op.CANCEL, 3, "ID X Y"),
        new Syntax("tap", Op.TAP, 2, "X Y"),
        new Syntax("drag", Op.DRAG, 5, "X1 Y1 X2 Y2 S"),
        new Syntax("back", Op.BACK, 0, ""),
        new Syntax("background", Op.BACKGROUND, 0, ""),
        new Syntax("foreground", Op.FOREGROUND, 0, ""),
        new Syntax("surface", Op.SURFACE, 0, ""),
        new Syntax("dump", Op.SKIPPED, 1, "FILE"),
        new Syntax("screenshot", Op.SKIPPED, 1, "FILE"),
    };

    // The runner's whitespace (C isspace without the newline) and number forms
    // (std::from_chars after one optional '+').
    private static final Pattern SPACE = Pattern.compile("[ \\t\\r\\u000B\\f]+");
    private static final Pattern DECIMAL = Pattern.compile("-?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?");
    private static final Pattern WHOLE = Pattern.compile("-?\\d+");

    /** Parses a whole script; the first bad line fails with "line N: ...". */
    static List<Command> parse(String text) throws StandInHost.Failure {
        List<Command> out = new ArrayList<>();
        String[] lines = text.split("\n", -1);
        for (int i = 0; i < lines.length; ++i) {
            String line = lines[i];
            if (firstWord(line).equals("expect")) continue;
            int hash = line.indexOf('#');
            if (hash >= 0) line = line.substring(0, hash);
            List<String> tok = new ArrayList<>();
            for (String t : SPACE.split(line)) {
                if (!t.isEmpty()) tok.add(t);
            }
            if (tok.isEmpty()) continue;
            try {
                out.add(parseLine(tok, i + 1));
            } catch (IllegalArgumentException bad) {
                throw new StandInHost.Failure("line " + (i + 1) + ": " + bad.getMessage());
            }
        }
        return out;
    }

    /** The line's first word as the runner splits it; "" for none. */
    private static String firstWord(String line) {
        int start = 0;
        while (start < line.length() && isSpace(line.charAt(start))) ++start;
        int end = start;
        while (end < line.length() && !isSpace(line.charAt(end)) && line.charAt(end) != '#') ++end;
        return line.substring(start, end);
    }

    private static boolean isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\u000B' || c == '\f';
    }

    private static Command parseLine(List<String> tok, int line) {
        if (tok.get(0).equals("relaunch")) {
            throw bad("relaunch: this host starts the library once per process and cannot launch it again");
        }
        Syntax syn = null;
        for (Syntax s : SYNTAX) {
            if (s.name().equals(tok.get(0))) syn = s;
        }
        if (syn == null) throw bad("unknown command " + quoted(tok.get(0)));
        int got = tok.size() - 1;
        if (got != syn.args()) {
            String takes = syn.args() == 0 ? "no arguments"
                    : syn.args() + (syn.args() == 1 ? " argument (" : " arguments (") + syn.usage() + ")";
            throw bad(syn.name() + " takes " + takes + ", got " + got);
        }
        String cmd = syn.name();
        switch (syn.op()) {
            case FRAMES:
                long n = cmd.equals("wait") ? secondsToFrames(cmd, tok.get(1)) : frameCount(cmd, tok.get(1));
                return new Command(Op.FRAMES, line, n, 0, 0, 0, 0, 0);
            case DOWN:
            case MOVE:
            case UP:
            case CANCEL:
                long id = whole(cmd, tok.get(1), "ID");
                if (id > Integer.MAX_VALUE) throw bad(cmd + ": ID " + quoted(tok.get(1)) + " is out of range");
                return new Command(syn.op(), line, 0, (int) id, coordinate(cmd, tok.get(2)),
                        coordinate(cmd, tok.get(3)), 0, 0);
            case TAP:
                return new Command(Op.TAP, line, 0, 0, coordinate(cmd, tok.get(1)), coordinate(cmd, tok.get(2)), 0,
                        0);
            case DRAG:
                return new Command(Op.DRAG, line, secondsToFrames(cmd, tok.get(5)), 0, coordinate(cmd, tok.get(1)),
                        coordinate(cmd, tok.get(2)), coordinate(cmd, tok.get(3)), coordinate(cmd, tok.get(4)));
            default:
                return new Command(syn.op(), line, 0, 0, 0, 0, 0, 0);
        }
    }

    private static IllegalArgumentException bad(String what) {
        return new IllegalArgumentException(what);
    }

    private static String quoted(String s) {
        return "'" + s + "'";
    }

    private static String unsigned(String tok) {
        return tok.startsWith("+") ? tok.substring(1) : tok;
    }

    private static double number(String cmd, String tok) {
        String t = unsigned(tok);
        double v = DECIMAL.matcher(t).matches() ? Double.parseDouble(t) : Double.NaN;
        if (!Double.isFinite(v)) throw bad(cmd + ": " + quoted(tok) + " is not a number");
        return v;
    }

    private static long whole(String cmd, String tok, String what) {
        String t = unsigned(tok);
        if (!WHOLE.matcher(t).matches()) {
            // "not whole" for 1.5, "not a number" for abc.
            if (DECIMAL.matcher(t).matches())
                throw bad(cmd + ": " + what + " must be a whole number, got " + quoted(tok));
            throw bad(cmd + ": " + quoted(tok) + " is not a number");
        }
        long v;
        try {
            v = Long.parseLong(t);
        } catch (NumberFormatException e) {
            throw bad(cmd + ": " + quoted(tok) + " is out of range");
        }
        if (v < 0) throw bad(cmd + ": " + what + " must not be negative, got " + quoted(tok));
        return v;
    }

    private static long frameCount(String cmd, String tok) {
        long n = whole(cmd, tok, "N");
        if (n > MAX_FRAMES_PER_COMMAND)
            throw bad(cmd + ": " + quoted(tok) + " is more than the limit of " + MAX_FRAMES_PER_COMMAND + " frames");
        return n;
    }

    private static long secondsToFrames(String cmd, String tok) {
        double s = number(cmd, tok);
        if (s < 0) throw bad(cmd + ": seconds must not be negative, got " + quoted(tok));
        // For s >= 0 Math.round rounds as std::round does: to nearest, halves up
        // (and far too many seconds saturate, which the limit refuses).
        long frames = Math.round(s * 60.0);
        if (frames > MAX_FRAMES_PER_COMMAND)
            throw bad(cmd + ": " + quoted(tok) + " s is more than the limit of " + MAX_FRAMES_PER_COMMAND + " frames");
        return frames;
    }

    private static float coordinate(String cmd, String tok) {
        double v = number(cmd, tok);
        if (Math.abs(v) > MAX_COORDINATE) throw bad(cmd + ": coordinate " + quoted(tok) + " is out of range");
        return (float) v;
    }
}

package com.studio.chores.jvm;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The screens and host calls of a runner's trace (JSON Lines, as
 * hosts/sim/TraceWriter.cpp writes them), in the form ScriptPlayer notes its
 * own: a screen only when the name changes, and within one frame the screen
 * first, then the calls by method (the stand-in sees a frame's calls as
 * counts, not in their order).
 */
final class RunnerTrace {
    private RunnerTrace() {}

    private static final Pattern EVENT =
            Pattern.compile("^\\{\"frame\":(\\d{1,18}),\"ev\":\"(scene|host)\",\"(?:name|method)\":\"([^\"\\\\]*)\"");

    private record Event(long frame, int rank, String text) {}

    /** The events of a whole trace; lines of other events are passed over. */
    static List<String> events(String trace) {
        List<Event> events = new ArrayList<>();
        String screen = "";
        for (String line : trace.split("\n")) {
            Matcher m = EVENT.matcher(line);
            if (!m.find()) continue;
            long frame = Long.parseLong(m.group(1));
            String kind = m.group(2);
            String what = m.group(3);
            if (kind.equals("scene")) {
                if (what.equals(screen)) continue;
                screen = what;
            }
            events.add(new Event(frame, rank(kind, what), ScriptPlayer.event(frame, kind, what)));
        }
        events.sort(Comparator.comparingLong(Event::frame).thenComparingInt(Event::rank));
        List<String> out = new ArrayList<>();
        for (Event e : events) out.add(e.text());
        return out;
    }

    private static int rank(String kind, String what) {
        if (kind.equals("scene")) return 0;
        if (what.equals("displayInterstitial")) return 1;
        if (what.equals("getInstance")) return 2;
        return 3;
    }
}

package com.studio.chores.jvm.probe;

/** A host class whose static initialiser fails: looking it up raises an error. */
public final class BrokenHost {
    static {
        if (Boolean.parseBoolean("true")) throw new IllegalStateException("broken initialiser");
    }

    private BrokenHost() {}

    public static void voidCall() {}
}

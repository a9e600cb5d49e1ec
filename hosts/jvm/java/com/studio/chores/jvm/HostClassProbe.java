package com.studio.chores.jvm;

import java.lang.reflect.Method;

/**
 * Reads the stand-in host class's call counters by reflection, so the
 * stand-in host compiles and runs without that class on the class path.
 */
final class HostClassProbe {
    static final String HOST_CLASS = "com.fendaro.kids.toddlers.supermarket.shopping.cartwillowclient";

    private final Class<?> hostClass; // null: a host without the class

    private HostClassProbe(Class<?> hostClass) {
        this.hostClass = hostClass;
    }

    /** Looks the class up the way a host's class loader would see it. */
    static HostClassProbe find() {
        try {
            return new HostClassProbe(Class.forName(HOST_CLASS));
        } catch (ClassNotFoundException e) {
            return new HostClassProbe(null);
        }
    }

    boolean present() {
        return hostClass != null;
    }

    /** Calls so far of displayInterstitial; 0 without the class. */
    int interstitials() {
        return (Integer) read("interstitialCalls", 0);
    }

    /** Calls so far of getInstance; 0 without the class. */
    int instances() {
        return (Integer) read("instanceCalls", 0);
    }

    String lastCallThread() {
        return (String) read("lastCallThread", "");
    }

    private Object read(String name, Object absent) {
        if (hostClass == null) return absent;
        try {
            Method m = hostClass.getMethod(name);
            return m.invoke(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("stand-in host class lacks " + name, e);
        }
    }
}

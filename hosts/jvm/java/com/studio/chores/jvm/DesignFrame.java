package com.studio.chores.jvm;

/**
 * Design points (1024 x 768, origin bottom left) to view pixels of a surface
 * (origin top left), in the very float steps of the engine's exact-fit
 * conversion (Engine::convertToUI, which the runner sends its touches
 * through): each axis is stretched on its own, so a touch reaches the same
 * view pixel here as there, and the engine maps it back to the same point.
 */
final class DesignFrame {
    static final float WIDTH = 1024f;
    static final float HEIGHT = 768f;

    private final float sx; // view pixels per design point
    private final float sy;

    DesignFrame(int width, int height) {
        sx = width > 0 ? (float) width / WIDTH : 1f;
        sy = height > 0 ? (float) height / HEIGHT : 1f;
    }

    float viewX(float x) {
        return x * sx;
    }

    float viewY(float y) {
        return (HEIGHT - y) * sy;
    }
}

package com.studio.chores.jvm;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.zip.CRC32;
import java.util.zip.Deflater;

/**
 * Solid-colour PNGs of the sizes the screens are laid out for, written into
 * the asset folder the library is pointed at. Hits depend on the art's size
 * (a missing image is a 0 x 0 picture nobody can tap), so the stand-in host
 * brings its own.
 */
final class TestArt {
    private TestArt() {}

    private static final Object[][] ART = {
        // name, width, height (pixels = points at the design scale 1)
        {"bg.png", 1024, 768},
        {"name.png", 500, 200},
        {"play.png", 200, 100},
        {"radio.png", 100, 100},
        {"speaker.png", 80, 80},
        {"Level_background.png", 1024, 768},
        {"Level_board.png", 700, 500},
        {"Level4_shoppping.png", 600, 400},
        {"Level3_recycling.png", 600, 400},
        {"Level2_objects_cutting.png", 600, 400},
        {"Level1_cleaning.png", 600, 400},
        {"pre.png", 100, 100},
    };

    static void writeAll(Path folder) throws IOException {
        Files.createDirectories(folder);
        for (Object[] a : ART) write(folder.resolve((String) a[0]), (Integer) a[1], (Integer) a[2]);
        for (int i = 1; i <= 8; ++i) write(folder.resolve("Wave_" + i + ".png"), 60, 60);
    }

    /** An 8-bit RGBA image, every pixel the same opaque grey. */
    static void write(Path file, int width, int height) throws IOException {
        final int stride = 1 + 4 * width; // filter byte, then RGBA
        byte[] raw = new byte[stride * height];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int p = y * stride + 1 + 4 * x;
                raw[p] = raw[p + 1] = raw[p + 2] = (byte) 0x80;
                raw[p + 3] = (byte) 0xFF;
            }
        }
        Deflater deflater = new Deflater();
        deflater.setInput(raw);
        deflater.finish();
        ByteArrayOutputStream idat = new ByteArrayOutputStream();
        byte[] buf = new byte[1 << 16];
        while (!deflater.finished()) idat.write(buf, 0, deflater.deflate(buf));
        deflater.end();

        ByteArrayOutputStream png = new ByteArrayOutputStream();
        png.write(new byte[] {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
        ByteArrayOutputStream ihdr = new ByteArrayOutputStream();
        be32(ihdr, width);
        be32(ihdr, height);
        ihdr.write(new byte[] {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
        chunk(png, "IHDR", ihdr.toByteArray());
        chunk(png, "IDAT", idat.toByteArray());
        chunk(png, "IEND", new byte[0]);
        Files.write(file, png.toByteArray());
    }

    private static void chunk(ByteArrayOutputStream out, String type, byte[] data) throws IOException {
        be32(out, data.length);
        byte[] t = type.getBytes(java.nio.charset.StandardCharsets.US_ASCII);
        out.write(t);
        out.write(data);
        CRC32 crc = new CRC32();
        crc.update(t);
        crc.update(data);
        be32(out, (int) crc.getValue());
    }

    private static void be32(ByteArrayOutputStream out, int v) {
        out.write(v >>> 24);
        out.write(v >>> 16);
        out.write(v >>> 8);
        out.write(v);
    }
}

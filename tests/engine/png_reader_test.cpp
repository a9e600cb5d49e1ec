// The art's decoder. The common file (8-bit RGBA or RGB, as our art is) is
// read without libpng and gives back the pixels libpng wrote, through every
// one of PNG's five row filters and however the stream is cut into chunks;
// a file that is anything else, or damaged, is left to libpng, which reads
// it (or refuses it) as it always has.
#include "engine/resources/PngReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds neither the length nor the CRC: fileOf works both out again, so a test can change type or
// data freely and still get a well-formed chunk.
struct Chunk {
    std::string type;
    std::string data;
};

std::uint32_t be32(const char* p) {
    // Read as unsigned, since a plain char may be signed and a byte such as 0x86 would then spread
    // ones over the bytes above it.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{u[0]} << 24 | std::uint32_t{u[1]} << 16 | std::uint32_t{u[2]} << 8 | u[3];
}

void put32(std::string& out, std::uint32_t v) {
    // The highest byte goes first, as PNG stores its numbers: 13 is written as 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// Starts at byte 8, past the signature. A chunk is 4 bytes of length, 4 of type, n of data and 4
// of CRC, hence the step of 12 + n; an empty chunk such as IEND still moves on by 12. The CRC is
// dropped. Expects a whole file, since n is taken as it stands.
std::vector<Chunk> chunksOf(const std::string& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = be32(&png[at]);
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, n)});
        at += 12 + n;
    }
    return chunks;
}

// The file of `chunks`, each with its CRC.
std::string fileOf(const std::vector<Chunk>& chunks) {
    std::string out = "\x89PNG\r\n\x1a\n";
    for (const Chunk& c : chunks) {
        put32(out, static_cast<std::uint32_t>(c.data.size()));
        const std::string body = c.type + c.data;
        out += body;
        // The CRC covers the type and the data but not the length, which is why body is joined
        // without it.
        put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                    static_cast<uInt>(body.size()))));
    }
    return out;
}

// The data of all IDATs, joined in file order, is one zlib stream; where one chunk ends and the
// next begins has no meaning in it.
std::string imageStream(const std::vector<Chunk>& chunks) {
    std::string stream;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") stream += c.data;
    return stream;
}

// The same file with its image stream cut into IDATs of `size` bytes.
std::string recut(const std::string& png, std::size_t size) {
    const std::vector<Chunk> chunks = chunksOf(png);
    const std::string stream = imageStream(chunks);
    std::vector<Chunk> out;
    for (const Chunk& c : chunks) {
        if (c.type == "IDAT") continue;
        // The old IDATs are skipped above and the new ones all go in right before IEND, so they
        // stay next to each other as PNG demands. A stream of 20 bytes cut by 7 gives chunks of 7,
        // 7 and 6. The size must not be 0, or the loop would not advance.
        if (c.type == "IEND")
            for (std::size_t at = 0; at < stream.size(); at += size)
                out.push_back({"IDAT", stream.substr(at, size)});
        out.push_back(c);
    }
    return fileOf(out);
}

// The filter of every row of a file of `rowBytes` bytes a row.
std::set<int> filtersOf(const std::string& png, std::size_t rowBytes, int h) {
    const std::string stream = imageStream(chunksOf(png));
    // Each unpacked row is one filter byte and then its pixels. A 5 x 20 RGB picture has 15 bytes
    // a row, so 16 * 20 = 320 in all, with the filter bytes at 0, 16, 32 and so on.
    std::string raw((rowBytes + 1) * static_cast<std::size_t>(h), '\0');
    uLongf n = static_cast<uLongf>(raw.size());
    std::set<int> filters;
    // A stream that does not unpack gives an empty set, which adds nothing to the filters the
    // caller collects.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &n, reinterpret_cast<const Bytef*>(stream.data()),
                   static_cast<uLong>(stream.size())) != Z_OK)
        return filters;
    for (int y = 0; y < h; ++y)
        filters.insert(static_cast<unsigned char>(raw[static_cast<std::size_t>(y) * (rowBytes + 1)]));
    return filters;
}

// What libpng writes for `pixels` (`format` one of its PNG_FORMAT_*).
std::string libpngFile(int w, int h, png_uint_32 format, const Bytes& pixels, png_uint_32 flags = 0) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    image.flags = flags;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only reports how much room the file needs; the second call does the
    // writing. The row stride of 0 means rows packed without gaps. A failure of either gives an
    // empty string, which the tests assert against.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes really written, so any spare room is cut off.
    out.resize(size);
    return out;
}

// Rows of every kind libpng's writer picks a different filter for: flat,
// steps to the right, steps down, gradients both ways, and noise.
Bytes artOf(int w, int h, int channels, unsigned seed) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    Bytes b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                int v = 0;
                // Bands of four rows, starting over every 20: rows 0 to 3 are flat, 16 to 19 are
                // noise. A picture of 9 rows reaches only the first three kinds.
                switch (y / 4 % 5) {
                case 0:
                    v = 40 * c + 7;
                    break;
                case 1:
                    v = x * (c + 1) * 3;
                    break;
                case 2:
                    v = y * 5 + c * 20;
                    break;
                case 3:
                    v = (x + y) * 2 + c * 30;
                    break;
                default:
                    v = static_cast<int>(random());
                    break;
                }
                // Only the low byte is kept, so the gradients wrap: 720 becomes 208.
                b.push_back(static_cast<std::uint8_t>(v));
            }
    return b;
}

// The reader's output is RGBA whatever the file holds, so the pixels expected of an RGB file need
// an alpha of 255 added.
Bytes withOpaqueAlpha(const Bytes& rgb) {
    Bytes rgba;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return rgba;
}

// Each picture is written by libpng and must come back the same from decodePlainPng, which shows
// the short path took it, and from decodePngPixels, which also reports the size.
TEST(PngReader, PlainFilesComeBackAsWrittenThroughEveryFilter) {
    struct Picture {
        int w, h, channels;
    };
    const Picture pictures[] = {{1, 1, 4}, {3, 1, 4},  {1, 9, 4},   {37, 23, 4}, {130, 41, 4},
                                {1, 1, 3}, {5, 20, 3}, {64, 40, 3}, {7, 45, 4}};
    std::set<int> filters;
    for (const Picture& p : pictures) {
        SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h) + " x " + std::to_string(p.channels));
        const Bytes written = artOf(p.w, p.h, p.channels, static_cast<unsigned>(p.w * p.h));
        const std::string png =
            libpngFile(p.w, p.h, p.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB, written);
        ASSERT_FALSE(png.empty());
        // Taken from libpng's own file only: recut moves the chunk borders but leaves the stream,
        // and so the filters, as they were.
        const auto more = filtersOf(png, static_cast<std::size_t>(p.w * p.channels), p.h);
        filters.insert(more.begin(), more.end());
        const Bytes want = p.channels == 4 ? written : withOpaqueAlpha(written);
        // Whole, and with its stream cut into many chunks (a cut inside the
        // zlib header and inside its checksum among them).
        for (const std::string& file : {png, recut(png, 1), recut(png, 7)}) {
            Bytes rgba;
            ASSERT_TRUE(decodePlainPng(file, rgba));
            EXPECT_TRUE(rgba == want) << "the pixels changed on the way";
            Bytes again;
            const PngRead read = decodePngPixels(file, again);
            ASSERT_TRUE(read.ok()) << read.problem;
            EXPECT_EQ(read.width, p.w);
            EXPECT_EQ(read.height, p.h);
            EXPECT_TRUE(again == want);
        }
    }
    // The union over all pictures counts; a small one need not use all five. If libpng chose its
    // filters otherwise, this would fail rather than let a filter go untested.
    EXPECT_EQ(filters, (std::set<int>{0, 1, 2, 3, 4})) << "the pictures do not reach every filter";
}

// One change to a plain file's chunks.
using Change = void (*)(std::vector<Chunk>&);

void insertBeforeImage(std::vector<Chunk>& chunks, Chunk c) {
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == "IDAT") {
            // The return matters beyond speed: the insert pushes the IDAT to i + 1, where the loop
            // would find it and insert again without end.
            chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(i), std::move(c));
            return;
        }
}

// The reference points into the vector, so it must not be used after an insert. Without an IDAT it
// falls back to the first chunk, so the list must not be empty.
Chunk& firstImageChunk(std::vector<Chunk>& chunks) {
    for (Chunk& c : chunks)
        if (c.type == "IDAT") return c;
    return chunks.front();
}

TEST(PngReader, AnythingElseIsLeftToLibpng) {
    const Bytes written = artOf(16, 12, 3, 3);
    const std::string plain = libpngFile(16, 12, PNG_FORMAT_RGB, written);
    ASSERT_FALSE(plain.empty());
    Bytes rgba;
    // The unchanged file has to be accepted first; otherwise the refusals below would say nothing
    // about the changes.
    ASSERT_TRUE(decodePlainPng(plain, rgba));

    struct Case {
        const char* what;
        Change change;
        bool libpngReads; // the bytes are still a PNG libpng decodes
    };
    const Case cases[] = {
        {"a gamma of its own",
         [](std::vector<Chunk>& c) {
             // The length is passed because the data starts with a NUL, which would end a plain C
             // string. The four bytes are 100000, a gamma of 1.0 in PNG's units.
             insertBeforeImage(c, {"gAMA", std::string("\0\x01\x86\xa0", 4)});
         },
         true},
        {"a colour that is transparent",
         [](std::vector<Chunk>& c) {
             // For an RGB image tRNS is three 16-bit samples, here the colour 7, 7, 7.
             insertBeforeImage(c, {"tRNS", std::string("\0\x07\0\x07\0\x07", 6)});
         },
         true},
        {"a chunk nobody knows",
         [](std::vector<Chunk>& c) {
             // The small first letter marks the chunk as ancillary, so a decoder that does not
             // know it may skip it.
             insertBeforeImage(c, {"prVt", "private"});
         },
         true},
        {"interlaced", [](std::vector<Chunk>& c) { c.front().data[12] = 1; }, false},
        {"16 bits a channel", [](std::vector<Chunk>& c) { c.front().data[8] = 16; }, false},
        {"a palette image", [](std::vector<Chunk>& c) { c.front().data[9] = 3; }, false},
        {"a stream cut short",
         [](std::vector<Chunk>& c) {
             Chunk& i = firstImageChunk(c);
             // Takes the stream's 4-byte checksum and 5 bytes of packed data before it, as long as
             // the stream sits in one IDAT.
             i.data.resize(i.data.size() - 9);
         },
         false},
        {"a wrong stream checksum",
         [](std::vector<Chunk>& c) {
             Chunk& i = firstImageChunk(c);
             // Flips one bit of the zlib checksum. fileOf then computes a matching chunk CRC, so
             // only the stream itself is wrong.
             i.data.back() = static_cast<char>(i.data.back() ^ 1);
         },
         false},
        {"a stream with more after its end",
         [](std::vector<Chunk>& c) { firstImageChunk(c).data += std::string(3, '\0'); }, true},
        {"a wrong zlib header", [](std::vector<Chunk>& c) { firstImageChunk(c).data[1] ^= 1; }, false},
        {"a chunk between the image's chunks",
         [](std::vector<Chunk>& c) {
             Chunk& i = firstImageChunk(c);
             // The tail is copied before the resize drops it, and i is not used once the insert
             // below may have moved the chunks.
             const std::string rest = i.data.substr(10);
             i.data.resize(10);
             for (std::size_t k = 0; k < c.size(); ++k)
                 if (c[k].type == "IEND") {
                     c.insert(c.begin() + static_cast<std::ptrdiff_t>(k), {{"tEXt", "a\0b"}, {"IDAT", rest}});
                     break;
                 }
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<Chunk> chunks = chunksOf(plain);
        k.change(chunks);
        const std::string file = fileOf(chunks);
        // Filled beforehand, so that finding it empty proves a refusal clears the output.
        rgba = {1, 2, 3};
        EXPECT_FALSE(decodePlainPng(file, rgba));
        EXPECT_TRUE(rgba.empty());
        const PngRead read = decodePngPixels(file, rgba);
        EXPECT_EQ(read.ok(), k.libpngReads) << read.problem;
        EXPECT_EQ(rgba.empty(), !k.libpngReads);
    }

    // A chunk whose checksum does not match, and bytes after the end.
    std::string damaged = plain;
    // IEND is the last 12 bytes and the CRC before it 4 more, so this byte is among the last four
    // data bytes of the chunk before IEND. The file is not rebuilt, so that chunk's CRC no longer
    // matches.
    damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x10);
    EXPECT_FALSE(decodePlainPng(damaged, rgba));
    EXPECT_FALSE(decodePlainPng(plain + "more", rgba));
    // libpng stops at IEND and never looks at the extra bytes, so the pixels still come out whole.
    EXPECT_TRUE(decodePngPixels(plain + "more", rgba).ok());
    EXPECT_TRUE(rgba == withOpaqueAlpha(written));
}

} // namespace
} // namespace eng

// The screenshot writer: every picture comes back pixel for pixel, alpha
// included, whatever its size and however it is cut into bands; the same
// pixels give the same bytes; and the file is a PNG any reader takes (chunk
// checksums, and the image stream's own checksum across all the bands).
#include "engine/render/backends/PngFile.h"
#include "engine/resources/PngReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace eng::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           b[at + 3];
}

// Walks the chunks; the image stream (all IDAT data) and the number of IDAT
// chunks, or a failure that says which check did not hold.
::testing::AssertionResult imageStream(const Bytes& png, Bytes& stream, int& idats) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
        return ::testing::AssertionFailure() << "no PNG signature";
    std::vector<std::string> types;
    for (std::size_t at = 8; at < png.size();) {
        if (at + 12 > png.size()) return ::testing::AssertionFailure() << "a chunk runs past the end";
        const std::size_t n = be32(png, at);
        if (at + 12 + n > png.size()) return ::testing::AssertionFailure() << "a chunk runs past the end";
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const uLong crc = crc32(0, png.data() + at + 4, static_cast<uInt>(n + 4));
        if (crc != be32(png, at + 8 + n)) return ::testing::AssertionFailure() << type << ": wrong CRC";
        if (type == "IDAT") {
            stream.insert(stream.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          png.begin() + static_cast<std::ptrdiff_t>(at + 8 + n));
            ++idats;
        }
        types.push_back(type);
        at += 12 + n;
    }
    if (types.empty() || types.front() != "IHDR" || types.back() != "IEND")
        return ::testing::AssertionFailure() << "not IHDR first and IEND last";
    return ::testing::AssertionSuccess();
}

struct Picture {
    const char* what;
    int w, h;
    Bytes (*make)(int w, int h); // w * h RGBA pixels
};

Bytes noise(int w, int h) {
    std::mt19937 random(7);
    Bytes b(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::uint8_t& v : b) v = static_cast<std::uint8_t>(random());
    return b;
}

// Flat runs, edges and see-through parts, as screenshots and art have.
Bytes art(int w, int h) {
    Bytes b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 8;
            b.insert(b.end(),
                     {static_cast<std::uint8_t>(inside ? 250 : x * 255 / w),
                      static_cast<std::uint8_t>(inside ? 40 : 128), static_cast<std::uint8_t>(y % 7 * 30),
                      static_cast<std::uint8_t>(inside ? 255 : (x / 3) % 2 * 128)});
        }
    return b;
}

// Sizes around the band cuts: a single pixel, rows and columns of one, a
// height that leaves a short last band, a height past the most bands.
const Picture kPictures[] = {
    {"one pixel", 1, 1, noise},         {"one row", 300, 1, noise},
    {"one column", 1, 300, art},        {"a short last band", 37, 257, art},
    {"noise in bands", 64, 200, noise}, {"past the most bands", 20, 2000, art},
    {"a wide frame", 2048, 1152, art},
};

TEST(PngFile, EveryPictureComesBackExactlyFromAValidFile) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.what);
        const Bytes rgba = p.make(p.w, p.h);
        const Bytes png = encodeRgbaPng(p.w, p.h, rgba);
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(png, encodeRgbaPng(p.w, p.h, rgba)) << "the same pixels gave other bytes";

        // zlib checks the stream's checksum, which spans every band.
        Bytes stream;
        int idats = 0;
        ASSERT_TRUE(imageStream(png, stream, idats));
        // Anything taller than the shortest band is packed in several.
        if (p.h >= 32) {
            EXPECT_GT(idats, 1);
        }
        const std::size_t filtered = (static_cast<std::size_t>(p.w) * 4 + 1) * static_cast<std::size_t>(p.h);
        Bytes raw(filtered + 1);
        uLongf rawSize = static_cast<uLongf>(raw.size());
        ASSERT_EQ(uncompress(raw.data(), &rawSize, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
        EXPECT_EQ(rawSize, filtered);

        int w = 0, h = 0;
        Bytes back;
        ASSERT_TRUE(decodePng(std::string(png.begin(), png.end()), w, h, back));
        EXPECT_EQ(w, p.w);
        EXPECT_EQ(h, p.h);
        EXPECT_TRUE(back == rgba) << "the pixels changed on the way";
    }
}

// A frame in memory packed where it lies: the same file as from a copy,
// and, taken as opaque, the same file as a copy with every alpha at 255,
// which is what comes back.
TEST(PngFile, AFrameInMemoryPacksAsItsCopyWould) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.what);
        const Bytes rgba = p.make(p.w, p.h);
        Bytes opaque = rgba;
        for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
        ASSERT_NE(opaque, rgba) << "a picture with nothing to make opaque";
        EXPECT_EQ(encodeRgbaPng(p.w, p.h, rgba.data(), false), encodeRgbaPng(p.w, p.h, rgba));
        const Bytes png = encodeRgbaPng(p.w, p.h, rgba.data(), true);
        EXPECT_EQ(png, encodeRgbaPng(p.w, p.h, opaque));
        int w = 0, h = 0;
        Bytes back;
        ASSERT_TRUE(decodePng(std::string(png.begin(), png.end()), w, h, back));
        EXPECT_TRUE(back == opaque) << "the pixels changed on the way";
    }
    EXPECT_TRUE(encodeRgbaPng(4, 4, nullptr, true).empty());
    const Bytes one(4, 9);
    EXPECT_TRUE(encodeRgbaPng(0, 1, one.data(), true).empty());
}

TEST(PngFile, WritesTheFileOrNothing) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const Bytes rgba = art(40, 30);
    const std::string file = dir / "a.png";
    ASSERT_TRUE(writeRgbaPng(file, 40, 30, rgba));
    std::ifstream in(file, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, encodeRgbaPng(40, 30, rgba));

    // Pixels that do not fill the size, sizes that are not positive, and a
    // folder that is not there: no picture, and no file left behind.
    struct Bad {
        const char* what;
        std::string path;
        int w, h;
        Bytes rgba;
        bool encodes; // the fault is the file's, not the pixels'
    };
    const Bad bad[] = {
        {"too few pixels", dir / "short.png", 40, 31, rgba, false},
        {"too many pixels", dir / "long.png", 40, 29, rgba, false},
        {"no width", dir / "flat.png", 0, 30, {}, false},
        {"negative", dir / "negative.png", -40, -30, rgba, false},
        {"no folder", dir / "absent/b.png", 40, 30, rgba, true},
        {"no name", "", 40, 30, rgba, true},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(encodeRgbaPng(b.w, b.h, b.rgba).empty(), !b.encodes);
        EXPECT_FALSE(writeRgbaPng(b.path, b.w, b.h, b.rgba));
        if (!b.path.empty()) {
            EXPECT_FALSE(std::filesystem::exists(b.path));
        }
    }
}

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A picture written again under the same name: the old file is replaced
// whole (nothing of a larger old picture left at the end), through a link
// the link stays and its file gets the picture, and a folder in the way is
// neither removed nor written.
TEST(PngFile, WritingAgainReplacesTheOldPictureWhole) {
    namespace fs = std::filesystem;
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const Bytes big = noise(64, 64), small = art(20, 10);
    const Bytes smallPng = encodeRgbaPng(20, 10, small);

    const std::string file = dir / "again.png";
    ASSERT_TRUE(writeRgbaPng(file, 64, 64, big));
    ASSERT_GT(fileBytes(file).size(), smallPng.size());
    ASSERT_TRUE(writeRgbaPng(file, 20, 10, small));
    EXPECT_EQ(fileBytes(file), smallPng);

    const std::string target = dir / "target.png", link = dir / "link.png";
    ASSERT_TRUE(writeRgbaPng(target, 64, 64, big));
    fs::create_symlink(target, link);
    ASSERT_TRUE(writeRgbaPng(link, 20, 10, small));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytes(target), smallPng);

    const std::string folder = dir / "folder.png";
    fs::create_directory(folder);
    EXPECT_FALSE(writeRgbaPng(folder, 20, 10, small));
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace eng::test

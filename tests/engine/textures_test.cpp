#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/TextureCache.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace eng {
namespace {

std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(CHORES_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { paths.setRoots({CHORES_TEST_FIXTURES}); }
    AssetPaths paths;
    TextureCache cache{paths};
};

TEST_F(TextureCacheTest, SizeComesFromTheHeaderWithoutDecoding) {
    Texture* t = cache.get("svc_red3x2.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), 3);
    EXPECT_EQ(t->pixelHeight(), 2);
    EXPECT_TRUE(t->valid());
    EXPECT_FALSE(t->decoded());
    EXPECT_EQ(t->path(), std::string(CHORES_TEST_FIXTURES) + "/svc_red3x2.png");
    EXPECT_EQ(t->name(), "svc_red3x2.png");
}

TEST_F(TextureCacheTest, SameNameGivesTheSameTextureForever) {
    Texture* red = cache.get("svc_red3x2.png");
    Texture* missing = cache.get("svc_no_such_image.png");
    EXPECT_EQ(cache.get("svc_red3x2.png"), red);
    EXPECT_EQ(cache.get("svc_no_such_image.png"), missing);
    EXPECT_NE(cache.get("svc_quad2x2.png"), red);
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(TextureCacheTest, BadImagesAreEmptyTextures) {
    struct Case {
        const char* name;
        bool found; // the file exists, so path() is set
    };
    const std::array<Case, 5> cases = {{
        {"svc_no_such_image.png", false},
        {"svc_garbage.png", true},             // text with a .png name
        {"svc_header_cut.png", true},          // ends inside the IHDR chunk
        {"../fixtures/svc_red3x2.png", false}, // a real file, but an unsafe name
        {"", false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* t = cache.get(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixelWidth(), 0);
        EXPECT_EQ(t->pixelHeight(), 0);
        EXPECT_FALSE(t->valid());
        EXPECT_EQ(t->path().empty(), !c.found);
        EXPECT_TRUE(t->pixels().empty());
    }
}

TEST_F(TextureCacheTest, DamagedBodyKeepsTheHeaderSizeButHasNoPixels) {
    Texture* t = cache.get("svc_body_cut.png");
    EXPECT_EQ(t->pixelWidth(), 16);
    EXPECT_EQ(t->pixelHeight(), 16);
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_TRUE(t->decoded());
}

TEST_F(TextureCacheTest, PixelsAreRgbaTopRowFirstAndDecodedOnce) {
    // svc_quad2x2.png: red, green / blue, half-transparent white.
    Texture* t = cache.get("svc_quad2x2.png");
    const std::vector<std::uint8_t>& px = t->pixels();
    const std::vector<std::uint8_t> want = {255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 128};
    EXPECT_EQ(px, want);
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(t->pixels().data(), px.data());

    const std::vector<std::uint8_t>& red = cache.get("svc_red3x2.png")->pixels();
    ASSERT_EQ(red.size(), 3u * 2u * 4u);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        SCOPED_TRACE("pixel " + std::to_string(i / 4));
        EXPECT_EQ(red[i], 255);
        EXPECT_EQ(red[i + 1], 0);
        EXPECT_EQ(red[i + 2], 0);
        EXPECT_EQ(red[i + 3], 255);
    }
}

TEST(TextureReplacedFile, PixelsOfAnotherSizeThanTheHeaderAreRefused) {
    // The size is promised at get(); if the file changes before the first
    // decode, handing out pixels of another size would overrun every reader.
    test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    tmp.write("art.png", fixtureBytes("svc_red3x2.png"));
    AssetPaths paths;
    paths.setRoots({tmp.path()});
    TextureCache cache(paths);
    Texture* t = cache.get("art.png");
    ASSERT_EQ(t->pixelWidth(), 3);
    tmp.write("art.png", fixtureBytes("svc_quad2x2.png"));
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_EQ(t->pixelWidth(), 3);
}

TEST_F(TextureCacheTest, DecodedImagesInMemory) {
    Texture* dot = cache.addDecoded("particle:dot", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(dot->pixelWidth(), 1);
    EXPECT_EQ(dot->pixelHeight(), 2);
    EXPECT_TRUE(dot->decoded());
    EXPECT_EQ(dot->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(cache.get("particle:dot"), dot);
    EXPECT_EQ(cache.addDecoded("particle:dot", 1, 1, {9, 9, 9, 9}), dot) << "pointers stay valid";
    EXPECT_EQ(dot->pixels().size(), 8u);

    Texture* wrong = cache.addDecoded("particle:short", 2, 2, {1, 2, 3, 4});
    EXPECT_FALSE(wrong->valid());
    EXPECT_TRUE(wrong->pixels().empty());
    EXPECT_FALSE(cache.addDecoded("particle:negative", -1, -4, {1, 2, 3, 4})->valid());
}

TEST_F(TextureCacheTest, DropRendererHandlesClearsEveryTexture) {
    int handle = 0;
    cache.get("svc_red3x2.png")->rendererHandle = &handle;
    cache.addDecoded("particle:dot", 1, 1, {0, 0, 0, 0})->rendererHandle = &handle;
    cache.dropRendererHandles();
    int stillSet = 0;
    cache.forEach([&](Texture& t) { stillSet += t.rendererHandle != nullptr; });
    EXPECT_EQ(stillSet, 0);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, MissingImageIsReportedOnceWhenVerbose) {
    resetVerboseOnce();
    setVerbose(true);
    ::testing::internal::CaptureStderr();
    cache.get("svc_reported.png");
    TextureCache another(paths);
    another.get("svc_reported.png");
    const std::string err = ::testing::internal::GetCapturedStderr();
    setVerbose(false);
    resetVerboseOnce();
    const auto first = err.find("svc_reported.png");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("svc_reported.png", first + 1), std::string::npos) << err;
}

TEST(PngBytes, EveryTruncationFailsCleanly) {
    const std::string whole = fixtureBytes("svc_quad2x2.png");
    ASSERT_GT(whole.size(), 33u);
    int w = -1;
    int h = -1;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decodePng(whole, w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba.size(), 16u);

    // IEND is the last 12 bytes; a file cut anywhere before it is incomplete.
    for (std::size_t n = 0; n + 12 < whole.size(); ++n) {
        SCOPED_TRACE("first " + std::to_string(n) + " bytes");
        const std::string cut = whole.substr(0, n);
        EXPECT_FALSE(decodePng(cut, w, h, rgba));
        EXPECT_TRUE(rgba.empty());
        EXPECT_EQ(readPngSize(cut, w, h), n >= 33);
    }
}

TEST(PngBytes, DamagedBytesNeverGiveAWrongSizedImage) {
    const std::string whole = fixtureBytes("svc_red3x2.png");
    ASSERT_FALSE(whole.empty());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(i) + " flipped");
        std::string bad = whole;
        bad[i] = static_cast<char>(bad[i] ^ 0x5a);
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> rgba;
        if (decodePng(bad, w, h, rgba)) {
            EXPECT_EQ(rgba.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        } else {
            EXPECT_TRUE(rgba.empty());
        }
        // The header is covered by its CRC: damage there is never a size.
        if (i < 33) {
            EXPECT_FALSE(readPngSize(bad, w, h));
        }
    }
}

} // namespace
} // namespace eng

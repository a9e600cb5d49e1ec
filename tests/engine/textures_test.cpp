#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/StandInImage.h"
#include "engine/resources/TextureCache.h"
#include "support/DamagedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace eng {
namespace {

// Reads the whole file in binary, so no byte is translated. A file that cannot be opened gives an
// empty string, not an error, which is why the byte tests check the size before using it.
std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(CHORES_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { paths.setRoots({CHORES_TEST_FIXTURES}); }
    AssetPaths paths;
    // Declared after paths because it is built from it and must be destroyed first. The roots are
    // set later, in SetUp, and the cache still sees them.
    TextureCache cache{paths};
};

TEST_F(TextureCacheTest, SizeComesFromTheHeaderWithoutDecoding) {
    Texture* t = cache.get("svc_red3x2.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), 3);
    EXPECT_EQ(t->pixelHeight(), 2);
    EXPECT_TRUE(t->valid());
    // Asking for the size must not trigger the decode; pixels() does that.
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
    // The missing image counts too: a miss is cached like a hit, so asking again gives the same
    // pointer.
    EXPECT_EQ(cache.size(), 3u);
}

// Lines of stderr that mention `what`, while `run` runs.
template <class Run> std::vector<std::string> stderrLinesWith(const std::string& what, Run run) {
    ::testing::internal::CaptureStderr();
    run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < err.size()) {
        const std::size_t end = err.find('\n', at);
        // The last line may lack its newline. For "a\nb" the first pass takes "a" and moves to 2;
        // the second finds no newline, takes the rest, "b", and ends the loop by setting the
        // position to the size.
        const std::string line = err.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(what) != std::string::npos) out.push_back(line);
        at = end == std::string::npos ? err.size() : end + 1;
    }
    return out;
}

// With no manifest to say how big an image should be, nothing can stand in
// for it. A file that is there but unreadable is still said, once, verbose or
// not; a plain miss only when verbose (art folders replace some files only).
TEST_F(TextureCacheTest, WithoutASizeToKeepABadImageIsAnEmptyTexture) {
    struct Case {
        const char* name;
        const char* said; // the reason the warning gives, or null for none
    };
    const std::array<Case, 5> cases = {{
        {"svc_no_such_image.png", nullptr},
        {"svc_garbage.png", "is not a PNG"},                  // text with a .png name
        {"svc_header_cut.png", "ends inside its PNG header"}, // ends inside the IHDR chunk
        {"../fixtures/svc_red3x2.png", nullptr},              // a real file, but an unsafe name
        {"", nullptr},
    }};
    // An earlier test may have used up a once-only message, which would then be absent here.
    resetVerboseOnce();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* t = nullptr;
        // An empty search string is found in every line, so the empty name looks for the log's
        // "[assets]" tag instead.
        const auto said = stderrLinesWith(std::string(c.name).empty() ? "[assets]" : c.name, [&] {
            t = cache.get(c.name);
            // A second cache over the same paths meets the same bad file, which shows that the
            // warning is held back across caches and not just within one.
            TextureCache another(paths);
            another.get(c.name);
        });
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size(), Size{});
        EXPECT_FALSE(t->valid());
        EXPECT_FALSE(t->standIn());
        // The path stays empty even for the files that exist, since none of them supplies the
        // picture.
        EXPECT_TRUE(t->path().empty());
        EXPECT_TRUE(t->pixels().empty());
        if (c.said) {
            ASSERT_EQ(said.size(), 1u) << "once, for two caches";
            EXPECT_NE(
                said[0].find("[assets] warning: image \"" + std::string(CHORES_TEST_FIXTURES) + "/" + c.name),
                std::string::npos)
                << said[0];
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << said.front();
        }
    }
    resetVerboseOnce();
}

TEST_F(TextureCacheTest, ADamagedBodyKeepsTheHeaderSizeAndDrawsTheStandIn) {
    Texture* t = cache.get("svc_body_cut.png");
    EXPECT_EQ(t->size(), Size(16, 16));
    EXPECT_FALSE(t->standIn()) << "not known before the decode";
    ::testing::internal::CaptureStderr();
    // The body is first read here, so the capture has to surround this call and not get().
    const std::vector<std::uint8_t>& px = t->pixels();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(px, StandInImage::pixels(16, 16));
    EXPECT_TRUE(t->standIn());
    EXPECT_TRUE(t->decoded());
    EXPECT_TRUE(t->path().empty());
    EXPECT_EQ(t->pixelWidth(), 16);
    EXPECT_NE(err.find("svc_body_cut.png\" does not decode"), std::string::npos) << err;
    EXPECT_NE(err.find("drawing a 16x16 stand-in instead"), std::string::npos) << err;
}

TEST(TextureReplacedFile, AFileReplacedBeforeItsFirstDecodeKeepsItsPlace) {
    // The size nodes took at get() stays; the pixels are what the file holds
    // now, stretched over it, and pixelWidth says how many there are.
    test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    tmp.write("art.png", fixtureBytes("svc_red3x2.png"));
    AssetPaths paths;
    paths.setRoots({tmp.path()});
    TextureCache cache(paths);
    Texture* t = cache.get("art.png");
    ASSERT_EQ(t->pixelWidth(), 3);
    // Swapped between get(), which read the 3 x 2 header, and the first pixels(), which reads the
    // file afresh.
    tmp.write("art.png", fixtureBytes("svc_quad2x2.png"));
    EXPECT_EQ(t->pixels().size(), 2u * 2u * 4u);
    EXPECT_EQ(t->pixelWidth(), 2);
    EXPECT_EQ(t->pixelHeight(), 2);
    EXPECT_EQ(t->size(), Size(3, 2));
    EXPECT_FALSE(t->standIn());
}

// An artist's folder over the generated pack, and the manifest saying
// "btn.png" is 3 x 2: the pack's svc_red3x2.png. Whatever is wrong with the
// artist's file, the button keeps its 3 x 2 and shows the pack's picture;
// when the pack's is damaged too, the stand-in.
class DamagedArtTest : public ::testing::TestWithParam<test::DamageRow> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        // The two files differ in size, 2 x 2 against 3 x 2, so the tests can tell whose picture
        // was used.
        art = tmp.write("art/btn.png", fixtureBytes("svc_quad2x2.png"));
        pack = tmp.write("pack/btn.png", fixtureBytes("svc_red3x2.png"));
        // Order matters: the first root wins while its file is usable, and the second is the
        // fallback.
        paths.setRoots({tmp / "art", tmp / "pack"});
        ImageSizes sizes;
        // Without this entry nothing would hold the button at 3 x 2 once both files are bad.
        sizes.set("btn.png", {3, 2});
        cache.setExpectedSizes(std::move(sizes));
        resetVerboseOnce();
    }
    void TearDown() override { resetVerboseOnce(); }

    // The warning lines about `file`.
    static std::vector<std::string> warningsAbout(const std::string& err, const std::string& file) {
        // Matches the quoted path only straight after "warning: image", so a line that merely
        // names the file as the replacement being drawn does not count as a warning about it.
        std::vector<std::string> out;
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.find("warning: image \"" + file + "\"") != std::string::npos) out.push_back(line);
        return out;
    }

    // Gets and draws btn.png twice over, returning what stderr said.
    std::string drawTwice(Texture*& t) {
        ::testing::internal::CaptureStderr();
        // The capture covers both get() and pixels(), since a damaged header shows up at the first
        // and a damaged body only at the second.
        t = cache.get("btn.png");
        t->pixels();
        // This cache and its textures end with the function; t belongs to the member cache and
        // stays valid for the caller.
        TextureCache again(paths);
        ImageSizes sizes;
        sizes.set("btn.png", {3, 2});
        again.setExpectedSizes(std::move(sizes));
        again.get("btn.png")->pixels();
        return ::testing::internal::GetCapturedStderr();
    }

    test::TempDir tmp;
    // Full paths as written, compared with the paths in the warnings and with the texture's own
    // path().
    std::string art, pack;
    AssetPaths paths;
    TextureCache cache{paths};
};

TEST_P(DamagedArtTest, TheGeneratedPackStandsInForTheArtistsFile) {
    test::damageFile(art, GetParam().damage, 7);
    Texture* t = nullptr;
    const std::string err = drawTwice(t);
    EXPECT_EQ(t->size(), Size(3, 2));
    EXPECT_EQ(t->pixels(), cache.get("btn.png")->pixels());
    const std::vector<std::uint8_t> red = {255, 0, 0, 255};
    // Without this check the loop below would pass on an empty image without testing a pixel.
    ASSERT_FALSE(t->pixels().empty());
    ASSERT_EQ(t->pixels().size(), static_cast<std::size_t>(t->pixelWidth() * t->pixelHeight() * 4));
    for (std::size_t i = 0; i < t->pixels().size(); i += 4)
        EXPECT_TRUE(std::equal(red.begin(), red.end(), t->pixels().begin() + static_cast<std::ptrdiff_t>(i)));
    EXPECT_EQ(t->path(), pack);
    EXPECT_FALSE(t->standIn());
    const auto said = warningsAbout(err, art);
    ASSERT_EQ(said.size(), 1u) << err;
    EXPECT_NE(said[0].find("drawing \"" + pack + "\" instead"), std::string::npos) << said[0];
    // The pack's path does appear in the artist's warning, as the file drawn instead, but no
    // warning is about the pack itself.
    EXPECT_TRUE(warningsAbout(err, pack).empty()) << err;
}

TEST_P(DamagedArtTest, AStandInOfTheManifestSizeWhenThePacksFileIsDamagedToo) {
    test::damageFile(art, GetParam().damage, 7);
    test::damageFile(pack, GetParam().damage, 8);
    Texture* t = nullptr;
    const std::string err = drawTwice(t);
    EXPECT_EQ(t->size(), Size(3, 2));
    EXPECT_TRUE(t->standIn());
    EXPECT_EQ(t->pixels(), StandInImage::pixels(3, 2));
    EXPECT_EQ(t->pixelWidth(), 3);
    EXPECT_EQ(t->pixelHeight(), 2);
    for (const std::string& file : {art, pack}) {
        const auto said = warningsAbout(err, file);
        ASSERT_EQ(said.size(), 1u) << file << "\n" << err;
        EXPECT_NE(said[0].find("drawing a 3x2 stand-in instead"), std::string::npos) << said[0];
    }
}

// Runs both tests above once for each row of kDamages. The row's name becomes part of the test's
// name, so it has to be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedArtTest, ::testing::ValuesIn(test::kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureSizes, ArtOfAnotherSizeIsShownAtTheManifestsSize) {
    // A button drawn at another size (twice ours, or a 20 x 20 doodle) keeps
    // the place the game lays out and touches; only verbose says so.
    test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string file = tmp.write("btn.png", fixtureBytes("render_quadrants.png"));
    AssetPaths paths;
    paths.setRoots({tmp.path()});
    TextureCache cache(paths);
    ImageSizes sizes;
    sizes.set("btn.png", {40, 30});
    // Must come before the first get(), which is when the texture takes its size.
    cache.setExpectedSizes(std::move(sizes));
    resetVerboseOnce();
    setVerbose(true);
    // The first get() has to happen inside the capture with verbose on; the later one returns the
    // cached texture and does not report the size again.
    const auto said = stderrLinesWith(file, [&] { cache.get("btn.png"); });
    setVerbose(false);
    resetVerboseOnce();
    Texture* t = cache.get("btn.png");
    EXPECT_EQ(t->size(), Size(40, 30));
    // The pixels stay at the file's 20 x 20: a smaller file is not scaled up to the listed 40 x
    // 30, only shown at that size.
    EXPECT_EQ(t->pixels().size(), 20u * 20u * 4u);
    EXPECT_EQ(t->pixelWidth(), 20);
    EXPECT_FALSE(t->standIn());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("is 20x20; shown at the manifest's 40x30"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find("warning"), std::string::npos) << said[0];
}

TEST(TextureSizes, AListedImageNoRootHasIsTheStandIn) {
    AssetPaths paths;
    paths.setRoots({CHORES_TEST_FIXTURES});
    TextureCache cache(paths);
    ImageSizes sizes;
    sizes.set("svc_listed_missing.png", {40, 30});
    cache.setExpectedSizes(std::move(sizes));
    resetVerboseOnce();
    const auto quiet =
        stderrLinesWith("svc_listed_missing.png", [&] { cache.get("svc_listed_missing.png"); });
    Texture* t = cache.get("svc_listed_missing.png");
    EXPECT_TRUE(quiet.empty()) << "a miss is said only when verbose";
    EXPECT_EQ(t->size(), Size(40, 30));
    // Already known before any pixels() call, unlike a damaged body, because there is no file left
    // to decode.
    EXPECT_TRUE(t->standIn());
    EXPECT_EQ(t->pixels(), StandInImage::pixels(40, 30));
    // Unlisted images keep the file's own size.
    EXPECT_EQ(cache.get("svc_red3x2.png")->size(), Size(3, 2));
    resetVerboseOnce();
}

TEST_F(TextureCacheTest, DecodedImagesInMemory) {
    Texture* dot = cache.addDecoded("particle:dot", 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(dot->pixelWidth(), 1);
    EXPECT_EQ(dot->pixelHeight(), 2);
    EXPECT_TRUE(dot->decoded());
    EXPECT_EQ(dot->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(cache.get("particle:dot"), dot);
    // Adding under a name already taken returns the first texture and ignores the new data, so its
    // 8 bytes are still there and not the 4 given here.
    EXPECT_EQ(cache.addDecoded("particle:dot", 1, 1, {9, 9, 9, 9}), dot) << "pointers stay valid";
    EXPECT_EQ(dot->pixels().size(), 8u);

    // A 2 x 2 image needs 16 bytes and gets 4, so the texture comes back invalid and empty, but
    // not null.
    Texture* wrong = cache.addDecoded("particle:short", 2, 2, {1, 2, 3, 4});
    EXPECT_FALSE(wrong->valid());
    EXPECT_TRUE(wrong->pixels().empty());
    EXPECT_FALSE(cache.addDecoded("particle:negative", -1, -4, {1, 2, 3, 4})->valid());
}

TEST_F(TextureCacheTest, DropRendererHandlesClearsEveryTexture) {
    // Only its address is used, as a non-null value that the cache must clear.
    int handle = 0;
    cache.get("svc_red3x2.png")->rendererHandle = &handle;
    cache.addDecoded("particle:dot", 1, 1, {0, 0, 0, 0})->rendererHandle = &handle;
    cache.dropRendererHandles();
    int stillSet = 0;
    cache.forEach([&](Texture& t) { stillSet += t.rendererHandle != nullptr; });
    EXPECT_EQ(stillSet, 0);
    // Only the handles go; both textures stay cached.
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
    // Verbose is global, so it is switched off before the assertions: a failed ASSERT returns at
    // once and would leave it on for later tests.
    setVerbose(false);
    resetVerboseOnce();
    const auto first = err.find("svc_reported.png");
    ASSERT_NE(first, std::string::npos);
    // The search starts one character past the first mention, so a second one anywhere in the
    // output fails the test.
    EXPECT_EQ(err.find("svc_reported.png", first + 1), std::string::npos) << err;
}

TEST(PngBytes, EveryTruncationFailsCleanly) {
    const std::string whole = fixtureBytes("svc_quad2x2.png");
    // 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk: length 4, type 4, data 13,
    // CRC 4.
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
        // The buffer still holds the 16 bytes of the good decode on the first pass, so a failed
        // decode has to clear it, not just leave it alone.
        EXPECT_TRUE(rgba.empty());
        // The size needs only the header: 32 bytes are too few, and from 33 on it reads even
        // though the image cannot be decoded.
        EXPECT_EQ(readPngSize(cut, w, h), n >= 33);
    }
}

TEST(PngBytes, DamagedBytesNeverGiveAWrongSizedImage) {
    const std::string whole = fixtureBytes("svc_red3x2.png");
    ASSERT_FALSE(whole.empty());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(i) + " flipped");
        std::string bad = whole;
        // The XOR flips four bits, so the byte differs from the original whatever its value was.
        bad[i] = static_cast<char>(bad[i] ^ 0x5a);
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> rgba;
        // Damage is allowed to go unnoticed here; what must hold is that the buffer matches the
        // reported size on success and is empty on failure.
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

// Sizes by what the game can use: up to kMaxPngSide a side. Past it the
// header alone refuses the image, so neither the cache nor a decode ever
// allocates for the size a header claims (the sanitizer build would stop on
// a 40 GB request).
TEST(PngBytes, HeadersOverTheLimitAreRefusedBeforeDecoding) {
    const std::string good = fixtureBytes("svc_red3x2.png");
    ASSERT_GT(good.size(), kPngHeaderBytes);
    const std::string over = "over the limit of " + std::to_string(kMaxPngSide) + " pixels a side";
    struct Case {
        std::uint32_t w, h;
        std::string problem; // empty: the header reads
    };
    // The rows sit on both sides of the limit, 4096 and 4097, on each axis. 0x80000000 is one more
    // than the largest 32-bit int, so it is refused as impossible and not as over the limit.
    const Case cases[] = {
        {4096, 4096, ""},          {1, 4096, ""},
        {4097, 1, over},           {1, 4097, over},
        {8000, 8000, over},        {100000, 100000, over},
        {0, 5, "impossible size"}, {0x80000000u, 1, "impossible size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Only the claimed size changes. The header must still pass its CRC, or the 4096 rows
        // would not read.
        const std::string bytes = test::withHeaderSize(good, c.w, c.h);
        const PngRead header = readPngHeader(bytes);
        // Filled beforehand, so finding it empty proves that the refused decode cleared it.
        std::vector<std::uint8_t> rgba{1, 2, 3};
        const PngRead decoded = decodePngPixels(bytes, rgba);
        EXPECT_FALSE(decoded.ok()) << "the body is still 3 x 2";
        EXPECT_TRUE(rgba.empty());
        if (c.problem.empty()) {
            EXPECT_TRUE(header.ok()) << header.problem;
            EXPECT_EQ(header.width, static_cast<int>(c.w));
            EXPECT_EQ(header.height, static_cast<int>(c.h));
        } else {
            EXPECT_NE(header.problem.find(c.problem), std::string::npos) << header.problem;
            // The same message from both calls shows that the decode stopped at the header and
            // never reached the mismatched body.
            EXPECT_EQ(decoded.problem, header.problem);
            EXPECT_EQ(header.width, 0);
        }
    }
}

TEST(StandInImage, AnOpaqueCheckedBoxWithABorderAndACross) {
    const StandInImage::Rgba magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {1, 500}, {40, 30}, {200, 200}, {1024, 816}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::vector<std::uint8_t> px = StandInImage::pixels(w, h);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        auto at = [&](int x, int y) {
            // Rows are stored one after another at 4 bytes a pixel: in a 40-wide image (2, 1)
            // starts at (40 + 2) * 4 = 168.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
            return StandInImage::Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
        };
        int magentas = 0, whites = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const StandInImage::Rgba c = at(x, y);
                ASSERT_EQ(c[3], 255) << x << "," << y << ": seen through";
                magentas += c == magenta;
                whites += c == white;
            }
        }
        // The ink frames it and crosses its middle; checks fill the rest.
        EXPECT_EQ(at(0, 0), StandInImage::kInk);
        EXPECT_EQ(at(w - 1, h - 1), StandInImage::kInk);
        // Integer halves stay inside even the smallest boxes: 1 x 1 gives (0, 0) and 3 x 2 gives
        // (1, 1).
        EXPECT_EQ(at(w / 2, h / 2), StandInImage::kInk);
        // Smaller boxes may be mostly ink or lack one of the colours, so the shares are checked
        // only where two checks fit each way. At 200 x 200 each colour must cover more than 10,000
        // of the 40,000 pixels.
        if (w >= 2 * StandInImage::kCheck && h >= 2 * StandInImage::kCheck) {
            EXPECT_GT(magentas, w * h / 4);
            EXPECT_GT(whites, w * h / 4);
        }
    }
    // A zero or negative side gives an empty buffer, so callers must not index into it unchecked.
    EXPECT_TRUE(StandInImage::pixels(0, 5).empty());
    EXPECT_TRUE(StandInImage::pixels(5, -1).empty());
}

} // namespace
} // namespace eng

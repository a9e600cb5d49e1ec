// PNG files as the engine meets them: the header read that sizes a texture,
// the texture's decode on first use (through a texture cache over a folder,
// as the game loads art), and the decoder itself. Whatever the bytes, a
// texture's pixels are none or exactly its size, the decoder and the header
// agree on the size, and a decoded image written back as a PNG (as
// screenshots are) decodes to the same pixels.
#include "engine/render/backends/PngFile.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Larger images are decoded but not written back: the round trip is about
// the encoder's handling of what the decoder gives, not about throughput.
constexpr std::size_t kMaxRoundTripPixels = 256 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const chores::fuzz::Scratch& scratch = chores::fuzz::Scratch::get();

    int w = -1, h = -1;
    std::vector<std::uint8_t> rgba;
    const bool decoded = eng::decodePng(bytes, w, h, rgba);
    int hw = -1, hh = -1;
    const bool header = eng::readPngSize(bytes, hw, hh);
    if (!header) FUZZ_CHECK(hw == 0 && hh == 0);
    if (!decoded) {
        FUZZ_CHECK(w == 0 && h == 0 && rgba.empty());
    } else {
        FUZZ_CHECK(w > 0 && h > 0);
        FUZZ_CHECK(rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // A file the decoder reads has a header the texture cache reads alike.
        FUZZ_CHECK(header && hw == w && hh == h);
    }

    chores::fuzz::writeFile(scratch / "art.png", bytes);
    {
        eng::AssetPaths paths;
        paths.addRoot(scratch.path());
        eng::TextureCache cache(paths);
        const eng::Texture* t = cache.get("art.png");
        FUZZ_CHECK(t != nullptr && t->pixelWidth() >= 0 && t->pixelHeight() >= 0);
        const std::vector<std::uint8_t>& pixels = t->pixels();
        if (!pixels.empty()) {
            FUZZ_CHECK(pixels.size() == static_cast<std::size_t>(t->pixelWidth()) *
                                            static_cast<std::size_t>(t->pixelHeight()) * 4);
            // A stand-in for a file that does not decode may have pixels of
            // its own; a file that does shows its own.
            if (decoded && t->pixelWidth() == w && t->pixelHeight() == h) FUZZ_CHECK(pixels == rgba);
        }
    }

    if (decoded && rgba.size() / 4 <= kMaxRoundTripPixels) {
        const std::string copy = scratch / "copy.png";
        FUZZ_CHECK(eng::writeRgbaPng(copy, w, h, rgba));
        int w2 = 0, h2 = 0;
        std::vector<std::uint8_t> again;
        FUZZ_CHECK(eng::decodePng(chores::fuzz::readFile(copy), w2, h2, again));
        FUZZ_CHECK(w2 == w && h2 == h && again == rgba);
    }
    return 0;
}

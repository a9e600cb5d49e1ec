// The image a particle file carries in its textureImageData: base64 text of
// gzip (or zlib) data of a PNG, or of the PNG itself. The first byte picks
// which layer the rest of the input stands for, so the fuzzer works on each
// layer directly instead of mostly breaking the ones above it:
//   0  the bytes under the base64 (gzip, zlib or PNG)
//   1  the base64 text itself
//   2  the PNG, which this target gzips
// The decoded image is then handed to a texture cache as an emitter would.
#include "engine/resources/AssetPaths.h"
#include "engine/resources/ParticleDefinition.h"
#include "engine/resources/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (left == 2) v |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string gzip(std::string_view bytes) {
    z_stream z{};
    // 15 window bits + 16: a gzip header, as the particle editors write.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string{};
}

// The text as XML character data, so it reaches the reader unchanged;
// control characters, which no XML document may hold, are left out.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    switch (data[0] % 3) {
    case 0:
        text = base64(rest);
        break;
    case 1:
        text = escaped(rest);
        break;
    default:
        text = base64(gzip(rest));
        break;
    }
    const std::string xml = "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>4</integer>"
                            "<key>particleLifespan</key><real>1</real><key>textureImageData</key><string>" +
                            text + "</string></dict></plist>";
    const eng::ParticleDefinition d = eng::ParticleDefinition::parse(xml);
    FUZZ_CHECK(d.maxParticles == 4);
    if (d.imageRgba.empty()) {
        FUZZ_CHECK(d.imageWidth == 0 && d.imageHeight == 0 && d.imageKey.empty());
        return 0;
    }
    FUZZ_CHECK(d.imageWidth > 0 && d.imageHeight > 0);
    FUZZ_CHECK(d.imageRgba.size() ==
               static_cast<std::size_t>(d.imageWidth) * static_cast<std::size_t>(d.imageHeight) * 4);

    // An emitter's texture: the decoded pixels under the definition's key.
    eng::AssetPaths paths;
    eng::TextureCache cache(paths);
    const eng::Texture* t = d.texture(cache);
    FUZZ_CHECK(t != nullptr);
    FUZZ_CHECK(t->pixelWidth() == d.imageWidth && t->pixelHeight() == d.imageHeight);
    FUZZ_CHECK(t->pixels() == d.imageRgba);
    return 0;
}

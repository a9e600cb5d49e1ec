#include "engine/resources/PngReader.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace eng {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

std::uint32_t readBigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

PngRead failed(std::string problem) {
    PngRead r;
    r.problem = std::move(problem);
    return r;
}

std::string sizeText(std::uint32_t w, std::uint32_t h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

} // namespace

PngRead readPngHeader(std::string_view bytes) {
    if (bytes.empty()) return failed("is empty");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t signature = std::min(bytes.size(), kPngSignature.size());
    if (std::memcmp(p, kPngSignature.data(), signature) != 0) return failed("is not a PNG");
    if (bytes.size() < kPngHeaderBytes) return failed("ends inside its PNG header");
    if (readBigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return failed("has no PNG header chunk where it belongs");
    // The CRC covers the chunk type and data; it catches a damaged header that
    // would otherwise hand out an absurd size.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), p + 12, 4 + 13);
    if (readBigEndian32(p + 29) != static_cast<std::uint32_t>(crc))
        return failed("has a damaged PNG header (its checksum does not match)");
    const std::uint32_t w = readBigEndian32(p + 16);
    const std::uint32_t h = readBigEndian32(p + 20);
    // PNG sizes are 1 .. 2^31-1.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return failed("has an impossible size in its header (" + sizeText(w, h) + ")");
    constexpr auto kMax = static_cast<std::uint32_t>(kMaxPngSide);
    if (w > kMax || h > kMax)
        return failed("is " + sizeText(w, h) + ", over the limit of " + std::to_string(kMaxPngSide) +
                      " pixels a side");
    PngRead r;
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    return r;
}

PngRead decodePngPixels(std::string_view bytes, std::vector<std::uint8_t>& rgba) {
    rgba.clear();
    PngRead header = readPngHeader(bytes);
    if (!header.ok()) return header;

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const auto fail = [&image](const char* what) {
        PngRead r = failed(std::string(what) + ": " + image.message);
        png_image_free(&image);
        return r;
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return fail("does not decode");
    // libpng read the same header we checked; anything else is a reader
    // disagreement we refuse rather than trust.
    if (image.width != static_cast<png_uint_32>(header.width) ||
        image.height != static_cast<png_uint_32>(header.height)) {
        png_image_free(&image);
        return failed("does not decode: the header reads two ways");
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
    // Row stride 0: rows packed at width*4 bytes, the top row first.
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return fail("does not decode");
    png_image_free(&image);
    rgba = std::move(out);
    return header;
}

bool readPngSize(const std::string& bytes, int& width, int& height) {
    const PngRead r = readPngHeader(bytes);
    width = r.width;
    height = r.height;
    return r.ok();
}

bool decodePng(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    const PngRead r = decodePngPixels(bytes, rgba);
    width = r.width;
    height = r.height;
    return r.ok();
}

} // namespace eng

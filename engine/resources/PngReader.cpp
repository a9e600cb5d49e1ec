#include "engine/resources/PngReader.h"

#include "engine/resources/Adler32.h"
#include "engine/resources/Inflate.h"
#include "engine/resources/PngPaeth.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Ancillary chunks that change nothing in RGBA8 pixels as libpng gives
// them: that the colours are sRGB (ours are), the background a viewer may
// show, the pixel size, text, the time of the last change.
bool changesNoPixel(const unsigned char* type) {
    static constexpr const char* kHarmless[] = {"sRGB", "bKGD", "pHYs", "tEXt", "zTXt", "iTXt", "tIME"};
    return std::any_of(std::begin(kHarmless), std::end(kHarmless),
                       [type](const char* h) { return std::memcmp(type, h, 4) == 0; });
}

// One filtered row undone: `in` (n bytes after the filter byte) into `out`,
// `prior` the row above as undone (zeros above the first), `bpp` bytes a
// pixel. False for a filter PNG does not have.
bool unfilterRow(unsigned filter, const std::uint8_t* in, const std::uint8_t* prior, std::uint8_t* out,
                 std::size_t n, std::size_t bpp) {
    std::size_t i = 0;
    switch (filter) {
    case 0:
        std::memmove(out, in, n); // `in` may lie just after `out`
        return true;
    case 1:
        for (; i < bpp; ++i) out[i] = in[i];
#if defined(__SSE2__)
        // A pixel at a time, its four bytes side by side.
        if (bpp == 4) {
            std::uint32_t left;
            std::memcpy(&left, out, 4);
            __m128i a = _mm_cvtsi32_si128(static_cast<int>(left));
            for (; i < n; i += 4) {
                std::int32_t v;
                std::memcpy(&v, in + i, 4);
                a = _mm_add_epi8(a, _mm_cvtsi32_si128(v));
                v = _mm_cvtsi128_si32(a);
                std::memcpy(out + i, &v, 4);
            }
            return true;
        }
#endif
        for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + out[i - bpp]);
        return true;
    case 2:
#if defined(__SSE2__)
        // Sixteen bytes at a time; `in` may lie just after `out`, and each
        // step reads its bytes before it writes.
        for (; i + 16 <= n; i += 16) {
            const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, up));
        }
#endif
        for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
        return true;
    case 3:
        for (; i < bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + (prior[i] >> 1));
        for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(in[i] + ((out[i - bpp] + prior[i]) >> 1));
        return true;
    case 4:
        for (; i < bpp; ++i) out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
#if defined(__SSE2__)
        // A pixel at a time, its four bytes side by side: each needs the one
        // undone before it.
        if (bpp == 4) {
            const __m128i zero = _mm_setzero_si128();
            const auto lanes = [zero](const std::uint8_t* p) {
                std::int32_t v;
                std::memcpy(&v, p, 4);
                return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
            };
            __m128i a = lanes(out), c = lanes(prior);
            for (; i < n; i += 4) {
                const __m128i b = lanes(prior + i);
                const __m128i x = _mm_add_epi8(_mm_packus_epi16(png::paethLanes(a, b, c), zero),
                                               _mm_packus_epi16(lanes(in + i), zero));
                const std::int32_t v = _mm_cvtsi128_si32(x);
                std::memcpy(out + i, &v, 4);
                a = _mm_unpacklo_epi8(x, zero);
                c = b;
            }
            return true;
        }
#endif
        for (; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + png::paeth(out[i - bpp], prior[i], prior[i - bpp]));
        return true;
    default:
        return false;
    }
}

// decodePlainPng() for bytes whose header reads as `header`.
bool decodePlain(std::string_view bytes, const PngRead& header, std::vector<std::uint8_t>& rgba) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned colour = p[25];
    if (p[24] != 8 || (colour != 6 && colour != 2) || p[26] != 0 || p[27] != 0 || p[28] != 0) return false;
    // The chunks, up to an IEND that closes the file; the IDATs in a row.
    std::vector<std::string_view> idats;
    std::size_t idatsEnd = 0;
    for (std::size_t at = kPngHeaderBytes;;) {
        if (bytes.size() - at < 12) return false;
        const std::uint32_t n = readBigEndian32(p + at);
        if (n > 0x7fffffffu || bytes.size() - at - 12 < n) return false;
        const unsigned char* type = p + at + 4;
        if (crc32(crc32(0L, Z_NULL, 0), type, 4 + n) != readBigEndian32(p + at + 8 + n)) return false;
        const std::size_t next = at + 12 + n;
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (n != 0 || next != bytes.size() || idats.empty()) return false;
            break;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!idats.empty() && idatsEnd != at) return false;
            idats.push_back(bytes.substr(at + 8, n));
            idatsEnd = next;
        } else if (!changesNoPixel(type)) {
            return false;
        }
        at = next;
    }
    std::string joined;
    std::string_view stream = idats.front();
    if (idats.size() > 1) {
        for (std::string_view d : idats) joined.append(d);
        stream = joined;
    }
    // The zlib header: deflate in a window of 2^(8 + CINFO), no preset
    // dictionary, the check bits right; the Adler-32 closes the stream.
    if (stream.size() < 6) return false;
    const unsigned cmf = static_cast<unsigned char>(stream[0]), flg = static_cast<unsigned char>(stream[1]);
    if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0) return false;
    const std::size_t w = static_cast<std::size_t>(header.width), h = static_cast<std::size_t>(header.height);
    const std::size_t bpp = colour == 6 ? 4 : 3, n = w * bpp;
    // The filtered rows, each after its filter byte, all inflated at once:
    // RGBA ones into the pixels' own memory, each row then undone to its
    // place a little before it (row y moves y + 1 bytes back, so every byte
    // is read before anything is written over it).
    const std::size_t size = h * (n + 1);
    std::unique_ptr<std::uint8_t[]> own;
    std::uint8_t* filtered = nullptr;
    if (colour == 6) {
        rgba.resize(size + kInflateSlack);
        filtered = rgba.data();
    } else {
        own.reset(new std::uint8_t[size + kInflateSlack]);
        filtered = own.get();
    }
    std::size_t used = 0;
    const std::string_view deflated = stream.substr(2);
    if (!inflateExactly(deflated, filtered, size, std::size_t{1} << ((cmf >> 4) + 8), used)) return false;
    if (deflated.size() - used != 4) return false;
    const std::uint32_t check =
        readBigEndian32(reinterpret_cast<const unsigned char*>(deflated.data() + used));

    // The checksum is summed row by row as each is undone, while the row is
    // still in the cache (and before an RGBA row is written over).
    std::uint32_t adler = 1;
    const std::vector<std::uint8_t> zeros(n);
    if (colour == 6) {
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* line = filtered + y * (n + 1);
            adler = adler32Of(adler, line, n + 1);
            std::uint8_t* row = rgba.data() + y * n;
            if (!unfilterRow(line[0], line + 1, y ? row - n : zeros.data(), row, n, bpp)) return false;
        }
        rgba.resize(w * h * 4);
        return adler == check;
    }
    // RGB rows are undone on their own, then given an opaque alpha.
    std::vector<std::uint8_t> rgb(2 * n);
    rgba.resize(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* line = filtered + y * (n + 1);
        adler = adler32Of(adler, line, n + 1);
        std::uint8_t* now = &rgb[(y % 2) * n];
        const std::uint8_t* before = y ? &rgb[((y + 1) % 2) * n] : zeros.data();
        if (!unfilterRow(line[0], line + 1, before, now, n, bpp)) return false;
        std::uint8_t* row = &rgba[y * w * 4];
        for (std::size_t x = 0; x < w; ++x) {
            std::memcpy(row + x * 4, now + x * 3, 3);
            row[x * 4 + 3] = 255;
        }
    }
    return adler == check;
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
    if (decodePlain(bytes, header, rgba)) return header;
    rgba.clear();
    // Anything else is libpng's to read, and to say what is wrong with.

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

bool decodePlainPng(std::string_view bytes, std::vector<std::uint8_t>& rgba) {
    rgba.clear();
    const PngRead header = readPngHeader(bytes);
    if (header.ok() && decodePlain(bytes, header, rgba)) return true;
    rgba.clear();
    return false;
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

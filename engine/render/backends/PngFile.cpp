#include "engine/render/backends/PngFile.h"

#include "engine/render/backends/RasterWorkers.h"
#include "engine/render/backends/RunDeflate.h"
#include "engine/resources/Adler32.h"
#include "engine/resources/PngPaeth.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kChannels = 4;
// A 1024 x 768 picture gives 16 bands of 48 rows, enough to keep a dozen
// threads busy; a band is never shorter than this, so a small picture is
// not cut into slivers that each start without a window to match against.
constexpr int kMostBands = 16;
constexpr int kFewestRowsPerBand = 16;
constexpr std::size_t kMostBandBytes = std::size_t{1} << 30;

// One byte of a row as it is packed: an alpha byte reads as 255 when the
// picture is taken as opaque (`alpha` 255, else 0).
inline int byteAt(const std::uint8_t* p, std::size_t i, std::uint8_t alpha) {
    return i % kChannels == kChannels - 1 ? p[i] | alpha : p[i];
}

#if defined(__SSE2__)
inline __m128i load16(const std::uint8_t* p, __m128i alpha) {
    return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alpha);
}
#endif

// `out` gets the filter byte and the row less its prediction; `above` is
// the row above (zeros above the first). `rowAlpha` and `aboveAlpha` are
// 255 where that row is taken as opaque (byteAt).
void paethRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t rowAlpha,
              std::uint8_t aboveAlpha, std::uint8_t* out) {
    *out++ = 4;
    // The first pixel has nothing to its left: above is the prediction.
    for (std::size_t i = 0; i < kChannels; ++i)
        out[i] = static_cast<std::uint8_t>(byteAt(row, i, rowAlpha) - byteAt(above, i, aboveAlpha));
    std::size_t i = kChannels;
#if defined(__SSE2__)
    // Every prediction comes from the unfiltered rows, so four pixels at a
    // time: left, above and above-left are all known.
    const auto alphaLanes = [](std::uint8_t alpha) {
        return _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(alpha) << 24));
    };
    const __m128i ra = alphaLanes(rowAlpha), aa = alphaLanes(aboveAlpha), zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i x = load16(row + i, ra), a = load16(row + i - kChannels, ra);
        const __m128i b = load16(above + i, aa), c = load16(above + i - kChannels, aa);
        // Flat art: with left, above and above-left alike, any of them is
        // the prediction.
        const __m128i flat = _mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c));
        if (_mm_movemask_epi8(flat) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(x, a));
            continue;
        }
        const __m128i low = png::paethLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                            _mm_unpacklo_epi8(c, zero));
        const __m128i high = png::paethLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                             _mm_unpackhi_epi8(c, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(x, _mm_packus_epi16(low, high)));
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(byteAt(row, i, rowAlpha) -
                                           png::paeth(byteAt(row, i - kChannels, rowAlpha),
                                                      byteAt(above, i, aboveAlpha),
                                                      byteAt(above, i - kChannels, aboveAlpha)));
}

struct Band {
    int first = 0, end = 0; // rows
    Bytes deflated;         // a raw deflate stream ending on a byte
    uLong adler = 1;        // of the filtered rows
    uLong length = 0;       // bytes of filtered rows
    bool ok = false;
};

// Filters and deflates one band's rows; the last band closes the stream.
// The rows are deflated as zlib did when it was handed them one at a time
// (RunDeflate.h), to the same bytes.
void packBand(Band& band, const std::uint8_t* rgba, std::size_t stride, bool opaque, bool last) {
    try {
        const std::size_t line = stride + 1;
        // Every byte is written by the filter: no need to clear them first.
        const std::size_t size = static_cast<std::size_t>(band.end - band.first) * line;
        const std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[size]);
        const Bytes zeros(band.first == 0 ? stride : 0);
        const std::uint8_t alpha = opaque ? 255 : 0;
        for (int y = band.first; y < band.end; ++y) {
            const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
            // The zeros above the first row stay zeros.
            paethRow(row, y > 0 ? row - stride : zeros.data(), stride, alpha, y > 0 ? alpha : 0,
                     filtered.get() + static_cast<std::size_t>(y - band.first) * line);
        }
        band.adler = adler32Of(1, filtered.get(), size);
        band.length = static_cast<uLong>(size);
        // Room for a tenth of the rows; screenshots pack tighter than that.
        band.deflated.reserve(size / 10 + 64);
        runDeflate(filtered.get(), size, line, last, band.deflated);
        band.ok = true;
    } catch (const std::bad_alloc&) {
        band.ok = false;
    }
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(Bytes& out, const char (&type)[5], const std::uint8_t* data, std::size_t n) {
    put32(out, static_cast<std::uint32_t>(n));
    const std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(n + 4))));
}

} // namespace

Bytes encodeRgbaPng(int w, int h, const Bytes& rgba) {
    if (w <= 0 || h <= 0) return {};
    const std::size_t stride = static_cast<std::size_t>(w) * kChannels;
    if (stride / kChannels != static_cast<std::size_t>(w) ||
        rgba.size() / stride != static_cast<std::size_t>(h) || rgba.size() % stride != 0)
        return {};
    return encodeRgbaPng(w, h, rgba.data(), false);
}

Bytes encodeRgbaPng(int w, int h, const std::uint8_t* rgba, bool opaque) {
    if (w <= 0 || h <= 0 || !rgba) return {};
    const std::size_t stride = static_cast<std::size_t>(w) * kChannels;
    if (stride / kChannels != static_cast<std::size_t>(w)) return {};
    const int bandCount = std::clamp(h / kFewestRowsPerBand, 1, kMostBands);
    const int rowsPerBand = (h + bandCount - 1) / bandCount;
    // zlib counts in 32 bits and a chunk's length in 31: a band's rows,
    // filtered and deflated, must fit.
    if ((stride + 1) * static_cast<std::size_t>(rowsPerBand) > kMostBandBytes) return {};

    try {
        std::vector<Band> bands;
        for (int first = 0; first < h; first += rowsPerBand) {
            Band b;
            b.first = first;
            b.end = std::min(h, first + rowsPerBand);
            bands.push_back(std::move(b));
        }
        // On the rasteriser's threads, which are idle once a picture is drawn.
        const int count = static_cast<int>(bands.size());
        RasterWorkers::shared().run(RasterWorkers::threads(), count, [&](int i) {
            packBand(bands[static_cast<std::size_t>(i)], rgba, stride, opaque, i + 1 == count);
        });

        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        Bytes header;
        put32(header, static_cast<std::uint32_t>(w));
        put32(header, static_cast<std::uint32_t>(h));
        // 8 bits a channel, RGBA, deflate, a filter a row, no interlace.
        header.insert(header.end(), {8, 6, 0, 0, 0});
        putChunk(out, "IHDR", header.data(), header.size());
        // One image stream across the IDAT chunks: the zlib header (deflate,
        // 32 KiB window, fastest level) before the first band, the checksum
        // of all the filtered rows after the last.
        uLong adler = 1;
        Bytes data = {0x78, 0x01};
        for (Band& b : bands) {
            if (!b.ok) return {};
            adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.length));
            data.insert(data.end(), b.deflated.begin(), b.deflated.end());
            Bytes().swap(b.deflated);
            if (&b == &bands.back()) put32(data, static_cast<std::uint32_t>(adler));
            putChunk(out, "IDAT", data.data(), data.size());
            data.clear();
        }
        putChunk(out, "IEND", nullptr, 0);
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

namespace {

bool writePng(const std::string& path, const Bytes& png) {
    if (path.empty() || png.empty()) return false;
    // An old picture of the same name goes first: writing over a file cut
    // to nothing makes the file system flush the new one at close (it
    // guards files replaced that way), eight times the cost of a new file.
    // Only a plain file we may write: a folder or a link in the way, or a
    // file we may not change, fails or is written through as before.
    struct stat old;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::access(path.c_str(), W_OK) == 0)
        ::unlink(path.c_str());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool closed = std::fclose(f) == 0;
    if (wrote && closed) return true;
    std::remove(path.c_str());
    return false;
}

} // namespace

bool writeRgbaPng(const std::string& path, int w, int h, const Bytes& rgba) {
    return !path.empty() && writePng(path, encodeRgbaPng(w, h, rgba));
}

bool writeRgbaPng(const std::string& path, int w, int h, const std::uint8_t* rgba, bool opaque) {
    return !path.empty() && writePng(path, encodeRgbaPng(w, h, rgba, opaque));
}

} // namespace eng

#include "engine/resources/Texture.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/ImageScale.h"
#include "engine/resources/PngReader.h"
#include "engine/resources/StandInImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace eng {

namespace {

struct BadFile {
    std::string file;
    std::string problem;
};

std::string sizeText(PixelSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// One file through the limit on what is read: its header alone, or with
// `rgba` the whole image decoded.
PngRead readImage(const std::string& file, std::vector<std::uint8_t>* rgba = nullptr) {
    const AssetPaths::FileRead read =
        AssetPaths::readFile(file, rgba ? AssetPaths::kMaxFileBytes : kPngHeaderBytes);
    if (!read.bytes) {
        PngRead r;
        r.problem = read.problem;
        return r;
    }
    return rgba ? decodePngPixels(*read.bytes, *rgba) : readPngHeader(*read.bytes);
}

// One line per damaged file, saying what the player sees in its place.
void report(const std::vector<BadFile>& bad, const std::string& instead) {
    for (const BadFile& b : bad) warnOnce("image \"" + b.file + "\" " + b.problem + "; drawing " + instead);
}

std::string standInText(PixelSize s) {
    return "a " + sizeText(s) + " stand-in instead";
}

// Whether every pixel of `rgba` (4 bytes each) is the first one.
bool oneColour(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 4; i + 4 <= rgba.size(); i += 4)
        if (std::memcmp(rgba.data(), rgba.data() + i, 4) != 0) return false;
    return rgba.size() >= 4;
}

// One file decoded, its sides over `kept` averaged down (a smaller side
// stays); the result's size is that of `rgba`. A picture of one colour (a
// shade over the screen, a flat panel) keeps one pixel: stretched over the
// texture's size, it draws the very same frame in a fraction of the memory.
PngRead decodeKept(const std::string& file, PixelSize kept, std::vector<std::uint8_t>& rgba) {
    PngRead r = readImage(file, &rgba);
    if (!r.ok()) return r;
    const PixelSize keep{kept.width > 0 ? std::min(r.width, kept.width) : r.width,
                         kept.height > 0 ? std::min(r.height, kept.height) : r.height};
    if (keep.width != r.width || keep.height != r.height) {
        rgba = downscaleRgba(rgba, {r.width, r.height}, keep);
        r.width = keep.width;
        r.height = keep.height;
    }
    if (rgba.size() > 4 && oneColour(rgba)) {
        rgba.resize(4);
        rgba.shrink_to_fit();
        r.width = 1;
        r.height = 1;
    }
    return r;
}

} // namespace

Texture::Texture(std::string name, std::vector<std::string> files, PixelSize pixels, PixelSize shown)
    : name_(std::move(name)), shown_(shown), files_(std::move(files)), pixelSize_(pixels) {}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), decoded_(true), holds_(true) {
    const bool sizeOk = width > 0 && height > 0 &&
                        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (sizeOk) {
        shown_ = {width, height};
        pixelSize_ = shown_;
        pixels_ = std::move(rgba);
    }
}

Texture::~Texture() = default;

Texture* Texture::open(const std::string& name, std::vector<std::string> files, const PixelSize* expected) {
    std::vector<BadFile> bad;
    std::size_t first = 0;
    PngRead header;
    for (; first < files.size(); ++first) {
        header = readImage(files[first]);
        if (header.ok()) break;
        bad.push_back({files[first], header.problem});
    }
    const PixelSize want = expected ? *expected : PixelSize{};
    const std::string standIn = expected ? standInText(want) : "nothing instead";
    // A plain miss may be meant (a folder of art replaces only some files):
    // said only when verbose, unlike a file that is there and damaged.
    if (files.empty()) verboseOnce("missing image: " + name + "; drawing " + standIn);
    if (first == files.size()) {
        // Nothing to draw: with a size to keep, the stand-in keeps it.
        report(bad, standIn);
        auto* t = new Texture(name, {}, want, want);
        t->standIn_ = t->valid();
        return t;
    }
    if (!bad.empty()) report(bad, "\"" + files[first] + "\" instead");
    files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(first));
    const PixelSize own{header.width, header.height};
    // Art drawn at another size keeps the place the game lays out for it.
    if (expected && (own.width != want.width || own.height != want.height))
        verboseOnce("image \"" + files.front() + "\" is " + sizeText(own) + "; shown at the manifest's " +
                    sizeText(want));
    return new Texture(name, std::move(files), own, expected ? want : own);
}

const std::string& Texture::path() const {
    static const std::string none;
    return files_.empty() ? none : files_.front();
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (holds_) return pixels_;
    decoded_ = true;
    holds_ = true;
    if (!valid()) return pixels_;

    std::vector<BadFile> bad;
    while (!files_.empty()) {
        std::vector<std::uint8_t> rgba;
        const PngRead r = decodeKept(files_.front(), kept_, rgba);
        if (r.ok()) {
            if (!bad.empty()) report(bad, "\"" + files_.front() + "\" instead");
            pixelSize_ = {r.width, r.height};
            pixels_ = std::move(rgba);
            return pixels_;
        }
        bad.push_back({files_.front(), r.problem});
        files_.erase(files_.begin());
    }
    report(bad, standInText(shown_));
    standIn_ = true;
    pixelSize_ = shown_;
    pixels_ = StandInImage::pixels(shown_.width, shown_.height);
    return pixels_;
}

Texture::Decoded Texture::decodeAhead() const {
    Decoded d;
    if (holds_ || !valid() || files_.empty()) return d;
    const PngRead r = decodeKept(files_.front(), kept_, d.rgba);
    if (r.ok())
        d.size = {r.width, r.height};
    else
        d.rgba.clear();
    return d;
}

void Texture::adopt(Decoded decoded) const {
    if (holds_ || decoded.rgba.empty()) return;
    decoded_ = true;
    holds_ = true;
    pixelSize_ = decoded.size;
    pixels_ = std::move(decoded.rgba);
}

void Texture::releasePixels() {
    if (!holds_ || (files_.empty() && !standIn_)) return;
    std::vector<std::uint8_t>().swap(pixels_);
    holds_ = false;
}

} // namespace eng

#include "engine/resources/ParticleDefinition.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace eng {

namespace {

// An embedded particle image is a few kilobytes; anything inflating past this
// is damage (or a zip bomb) and is dropped.
constexpr std::size_t kMaxInflatedBytes = 16u * 1024 * 1024;
constexpr std::array<unsigned char, 8> kPngSignature{137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padded = true;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue; // files wrap the data over many lines
        else
            return std::nullopt;
        if (padded) return std::nullopt; // data after the padding
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xff));
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
            out.push_back(static_cast<char>(bits & 0xff));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1) return std::nullopt; // six bits cannot end a byte
    if (count == 2) out.push_back(static_cast<char>((bits >> 4) & 0xff));
    if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xff));
        out.push_back(static_cast<char>((bits >> 2) & 0xff));
    }
    return out;
}

// Inflates gzip (or zlib: some tools write that instead) data.
std::optional<std::string> inflateBytes(const std::string& in) {
    z_stream z{};
    // 15 window bits + 32: detect a gzip or zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    std::array<char, 16384> chunk;
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk.data(), chunk.size() - z.avail_out);
        if (out.size() > kMaxInflatedBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // No progress with input left over means the stream is cut short.
        if (rc == Z_OK && z.avail_out != 0 && z.avail_in == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

bool startsWithPng(const std::string& bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

// Fills the embedded image fields; leaves them empty when the data does not
// decode (TIFF data among them: the engine reads PNG only).
void readEmbeddedImage(const std::string& base64, ParticleDefinition& def) {
    auto raw = decodeBase64(base64);
    if (!raw || raw->empty()) return;
    std::string png;
    if (startsWithPng(*raw)) {
        png = std::move(*raw); // stored without compression
    } else if (auto inflated = inflateBytes(*raw)) {
        png = std::move(*inflated);
    } else {
        return;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodePng(png, w, h, rgba)) return;
    def.imageWidth = w;
    def.imageHeight = h;
    def.imageRgba = std::move(rgba);
    // Named by content, so every file embedding the same picture shares one
    // texture. A leading '/' is never a safe asset name, so the key cannot
    // shadow an image file.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(png.data()),
                            static_cast<uInt>(png.size()));
    char key[64];
    std::snprintf(key, sizeof key, "/embedded-particle-image-%08lx-%zu", static_cast<unsigned long>(crc),
                  png.size());
    def.imageKey = key;
}

const std::shared_ptr<const ParticleDefinition>& emptyDefinition() {
    static const auto empty = std::make_shared<const ParticleDefinition>();
    return empty;
}

} // namespace

ParticleDefinition ParticleDefinition::parse(std::string_view xml) {
    return fromPlist(Plist::parse(xml));
}

ParticleDefinition ParticleDefinition::fromPlist(const Plist& root) {
    ParticleDefinition d;
    if (root.type() != Plist::Type::Dict) return d;
    auto num = [&root](std::string_view key) {
        const Plist* v = root.find(key);
        // Beyond float range is bad data; clamping keeps the conversion defined.
        return v ? static_cast<float>(std::clamp(v->number(), -1e30, 1e30)) : 0.f;
    };
    auto integer = [&root](std::string_view key) {
        const Plist* v = root.find(key);
        // Clamp before converting: a huge number is bad data, not UB.
        const double n = v ? v->number() : 0.0;
        return static_cast<int>(std::clamp(n, -1e9, 1e9));
    };
    auto color = [&num](const std::string& prefix) {
        return Color4F{num(prefix + "Red"), num(prefix + "Green"), num(prefix + "Blue"),
                       num(prefix + "Alpha")};
    };

    d.maxParticles = std::clamp(integer("maxParticles"), 0, kMaxParticles);
    d.duration = num("duration");
    d.emitterType = integer("emitterType");
    d.particleLifespan = num("particleLifespan");
    d.particleLifespanVariance = num("particleLifespanVariance");
    d.angle = num("angle");
    d.angleVariance = num("angleVariance");
    d.sourcePosition = {num("sourcePositionx"), num("sourcePositiony")};
    d.sourcePositionVariance = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
    d.startParticleSize = num("startParticleSize");
    d.startParticleSizeVariance = num("startParticleSizeVariance");
    d.finishParticleSize = num("finishParticleSize");
    d.finishParticleSizeVariance = num("finishParticleSizeVariance");
    d.rotationStart = num("rotationStart");
    d.rotationStartVariance = num("rotationStartVariance");
    d.rotationEnd = num("rotationEnd");
    d.rotationEndVariance = num("rotationEndVariance");
    d.startColor = color("startColor");
    d.startColorVariance = color("startColorVariance");
    d.finishColor = color("finishColor");
    d.finishColorVariance = color("finishColorVariance");
    d.blendFuncSource = integer("blendFuncSource");
    d.blendFuncDestination = integer("blendFuncDestination");
    if (const Plist* v = root.find("textureFileName")) d.textureFileName = v->string();

    d.gravity = {num("gravityx"), num("gravityy")};
    d.speed = num("speed");
    d.speedVariance = num("speedVariance");
    d.radialAcceleration = num("radialAcceleration");
    d.radialAccelVariance = num("radialAccelVariance");
    d.tangentialAcceleration = num("tangentialAcceleration");
    d.tangentialAccelVariance = num("tangentialAccelVariance");
    d.rotationIsDir = num("rotationIsDir") != 0.f;

    d.maxRadius = num("maxRadius");
    d.maxRadiusVariance = num("maxRadiusVariance");
    d.minRadius = num("minRadius");
    d.minRadiusVariance = num("minRadiusVariance");
    d.rotatePerSecond = num("rotatePerSecond");
    d.rotatePerSecondVariance = num("rotatePerSecondVariance");

    if (const Plist* v = root.find("textureImageData"); v && !v->string().empty())
        readEmbeddedImage(v->string(), d);
    return d;
}

std::shared_ptr<const ParticleDefinition> ParticleDefinition::load(const std::string& file) {
    if (!Engine::exists()) return emptyDefinition();
    const std::vector<std::string> files = Engine::get().assets().findAll(file);
    if (files.empty()) {
        verboseOnce("missing particle file: " + file);
        return emptyDefinition();
    }
    // Keyed by the resolved paths, not the name: engines made with other asset
    // roots (tests, the runner) may hold another file under the same name.
    // Definitions keep no engine object, so the cache may outlive an engine.
    static std::map<std::string, std::shared_ptr<const ParticleDefinition>> cache;
    std::string key;
    for (const std::string& f : files) key += f + '\n';
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // A damaged file gives way to the next root's, as a damaged image does:
    // the generated pack behind a folder of art.
    std::shared_ptr<const ParticleDefinition> def = emptyDefinition();
    std::vector<std::pair<std::string, std::string>> bad;
    std::string used;
    for (const std::string& path : files) {
        const AssetPaths::FileRead read = AssetPaths::readFile(path);
        const Plist root = read.bytes ? Plist::parse(*read.bytes) : Plist{};
        if (root.type() == Plist::Type::Dict) {
            def = std::make_shared<const ParticleDefinition>(fromPlist(root));
            used = path;
            break;
        }
        bad.emplace_back(path, read.bytes ? "is not a property list of particle settings" : read.problem);
    }
    const std::string instead = used.empty() ? "the effect shows nothing" : "using \"" + used + "\" instead";
    for (const auto& [path, problem] : bad)
        warnOnce("particle file \"" + path + "\" " + problem + "; " + instead);
    cache.emplace(key, def);
    return def;
}

bool ParticleDefinition::isAdditiveBlend(int source, int destination) {
    return destination == kBlendOne && (source == kBlendOne || source == kBlendSrcAlpha);
}

double ParticleDefinition::emissionRate() const {
    if (maxParticles <= 0 || !(particleLifespan > 0.f)) return 0.0;
    return static_cast<double>(maxParticles) / static_cast<double>(particleLifespan);
}

Texture* ParticleDefinition::texture(TextureCache& cache) const {
    // The cache keeps the first pixels registered under a key, so handing
    // them again for a second emitter only costs the copy.
    if (!imageRgba.empty()) return cache.addDecoded(imageKey, imageWidth, imageHeight, imageRgba);
    if (!textureFileName.empty()) return cache.get(textureFileName);
    return nullptr;
}

} // namespace eng

#pragma once
// An emitter as a particle file describes it. Every key of the format reads
// into the field of the same name; a missing key is 0. Angles are degrees,
// colours 0..1 per channel, sizes points, times seconds. A value with a
// `...Variance` twin is drawn per particle as value + variance * u, u in
// [-1, 1]. A missing or malformed file is an empty definition, which emits
// nothing.
#include "engine/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Plist;
class Texture;
class TextureCache;

struct ParticleDefinition {
    // Bad data must not exhaust memory: a larger pool is cut to this.
    static constexpr int kMaxParticles = 10000;
    // OpenGL blend factors as the files store them.
    static constexpr int kBlendOne = 1;
    static constexpr int kBlendSrcAlpha = 770;
    static constexpr int kBlendOneMinusSrcAlpha = 771;

    int maxParticles = 0; // pool size, 0 .. kMaxParticles
    float duration = 0.f; // emission time; negative emits forever
    int emitterType = 0;  // 0 gravity mode, 1 radius mode (anything else reads as gravity)
    float particleLifespan = 0.f, particleLifespanVariance = 0.f;
    float angle = 0.f, angleVariance = 0.f;
    Vec2 sourcePosition; // kept for completeness: the emitter sits at its node's origin
    Vec2 sourcePositionVariance;
    float startParticleSize = 0.f, startParticleSizeVariance = 0.f;
    float finishParticleSize = 0.f, finishParticleSizeVariance = 0.f;
    float rotationStart = 0.f, rotationStartVariance = 0.f;
    float rotationEnd = 0.f, rotationEndVariance = 0.f;
    Color4F startColor{0.f, 0.f, 0.f, 0.f}, startColorVariance{0.f, 0.f, 0.f, 0.f};
    Color4F finishColor{0.f, 0.f, 0.f, 0.f}, finishColorVariance{0.f, 0.f, 0.f, 0.f};
    int blendFuncSource = 0, blendFuncDestination = 0;
    std::string textureFileName;

    // Gravity mode.
    Vec2 gravity; // points / s^2
    float speed = 0.f, speedVariance = 0.f;
    float radialAcceleration = 0.f, radialAccelVariance = 0.f;
    float tangentialAcceleration = 0.f, tangentialAccelVariance = 0.f;
    bool rotationIsDir = false;

    // Radius mode.
    float maxRadius = 0.f, maxRadiusVariance = 0.f;
    float minRadius = 0.f, minRadiusVariance = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f; // degrees / s

    // The embedded image (textureImageData) decoded to RGBA8, row 0 at the
    // top; empty when the file has none or it does not decode. `imageKey` is
    // the texture cache name it registers under: the same bytes share a key.
    int imageWidth = 0, imageHeight = 0;
    std::vector<std::uint8_t> imageRgba;
    std::string imageKey;

    // Reads a definition from the text of a particle file.
    static ParticleDefinition parse(std::string_view xml);
    static ParticleDefinition fromPlist(const Plist& root);
    // The definition of `file` through the engine's asset roots, parsed once
    // per resolved file and shared by every emitter made from it. Never null.
    static std::shared_ptr<const ParticleDefinition> load(const std::string& file);
    // ONE/ONE and SRC_ALPHA/ONE draw additively; anything else is normal
    // alpha blending.
    static bool isAdditiveBlend(int source, int destination);

    bool additive() const { return isAdditiveBlend(blendFuncSource, blendFuncDestination); }
    bool radiusMode() const { return emitterType == 1; }
    // Particles per second: maxParticles / particleLifespan, 0 when the
    // lifespan is not positive.
    double emissionRate() const;
    bool empty() const { return maxParticles <= 0 || emissionRate() <= 0.0; }
    // The particle image: the embedded one when it decoded, else
    // textureFileName through the cache; null when the file names neither.
    Texture* texture(TextureCache& cache) const;
};

} // namespace eng

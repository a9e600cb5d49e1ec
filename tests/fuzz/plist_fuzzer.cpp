// The property-list reader and the particle definition read from it: any
// bytes give a value tree (or None) and a definition whose numbers stay in
// the ranges the emitter relies on.
#include "engine/resources/ParticleDefinition.h"
#include "engine/resources/Plist.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using eng::Plist;

void walk(const Plist& p, int depth) {
    // One more than the limit: the top value sits at depth 0.
    FUZZ_CHECK(depth <= Plist::kMaxDepth + 1);
    switch (p.type()) {
    case Plist::Type::Dict:
        for (const auto& [key, value] : p.entries()) {
            // The last entry of a repeated key wins, and find sees it.
            const Plist* found = p.find(key);
            FUZZ_CHECK(found != nullptr);
            walk(value, depth + 1);
        }
        break;
    case Plist::Type::Array:
        for (const Plist& item : p.items()) walk(item, depth + 1);
        break;
    case Plist::Type::Real:
    case Plist::Type::Integer:
    case Plist::Type::Bool:
        FUZZ_CHECK(std::isfinite(p.number()));
        break;
    case Plist::Type::String:
    case Plist::Type::None:
        FUZZ_CHECK(p.entries().empty() && p.items().empty());
        break;
    }
}

bool finite(float v) {
    return std::isfinite(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const Plist root = Plist::parse(xml);
    walk(root, 0);

    const eng::ParticleDefinition d = eng::ParticleDefinition::fromPlist(root);
    FUZZ_CHECK(d.maxParticles >= 0 && d.maxParticles <= eng::ParticleDefinition::kMaxParticles);
    for (float v : {d.duration, d.particleLifespan, d.particleLifespanVariance, d.angle, d.speed, d.maxRadius,
                    d.startParticleSize, d.finishParticleSize, d.rotatePerSecond, d.gravity.x, d.gravity.y})
        FUZZ_CHECK(finite(v));
    FUZZ_CHECK(std::isfinite(d.emissionRate()) && d.emissionRate() >= 0);
    if (!d.imageRgba.empty()) {
        FUZZ_CHECK(d.imageWidth > 0 && d.imageHeight > 0);
        FUZZ_CHECK(d.imageRgba.size() ==
                   static_cast<std::size_t>(d.imageWidth) * static_cast<std::size_t>(d.imageHeight) * 4);
        FUZZ_CHECK(!d.imageKey.empty() && d.imageKey.front() == '/');
    }
    return 0;
}

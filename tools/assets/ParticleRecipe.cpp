/*
 * Turns a manifest row into the property list text of a particle emitter. The row's painter name
 * picks a recipe, which starts from shared defaults and the row's colour and changes what gives
 * the effect its character. The resulting settings are then written out key by key through a small
 * XML writer, in the order of the calls. An unknown recipe name yields an empty text instead of a
 * file.
 */
#include "tools/assets/ParticleRecipe.h"

#include "tools/assets/Rgb.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tools {

namespace {

// OpenGL blend factors as the files store them.
constexpr int kOne = 1, kSrcAlpha = 770, kOneMinusSrcAlpha = 771;

// The settings of one effect before they are written. Each Var field is the random spread around
// the value it is named after, and colours are red, green, blue, alpha.
struct Emitter {
    int maxParticles = 60;
    double duration = -1; // seconds; -1 emits forever
    int emitterType = 0;  // 0 gravity, 1 radius
    double life = 1, lifeVar = 0;
    // 90 plus or minus 180 covers the whole circle, so a recipe that leaves these alone sprays in
    // every direction.
    double angle = 90, angleVar = 180; // degrees
    double posVarX = 0, posVarY = 0;   // points
    double startSize = 30, startSizeVar = 0, endSize = 10, endSizeVar = 0;
    double spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
    double start[4] = {1, 1, 1, 1}, startVar[4] = {0, 0, 0, 0};
    double finish[4] = {1, 1, 1, 0}, finishVar[4] = {0, 0, 0, 0};
    // This pair adds light, so overlapping particles brighten each other. Recipes that should
    // cover what lies behind them change blendDst.
    int blendSrc = kSrcAlpha, blendDst = kOne;
    double gravityX = 0, gravityY = 0; // points / s^2
    double speed = 100, speedVar = 0;
    double radial = 0, radialVar = 0, tangential = 0, tangentialVar = 0;
    bool rotationIsDir = false;
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0, spin = 0, spinVar = 0;
};

// Taking the array by reference keeps its size in the type, so only a four channel array can be
// passed.
void colour(double (&out)[4], Rgb c, double alpha) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = alpha;
}

// Sets the colours first, so a branch may replace them. What a branch doesn't mention keeps its
// default: sparkle, fall, orbit and dust leave duration at -1 and go on emitting.
std::optional<Emitter> recipe(const std::string& name, Rgb c) {
    Emitter e;
    colour(e.start, c, 1);
    colour(e.finish, c.lighter(0.2), 0);
    if (name == "burst") {
        e.maxParticles = 200;
        e.duration = 0.4;
        e.life = 1.0;
        e.lifeVar = 0.3;
        e.posVarX = e.posVarY = 10;
        e.speed = 320;
        e.speedVar = 120;
        e.gravityY = -380;
        e.startSize = 36;
        e.startSizeVar = 12;
        e.endSize = 12;
        e.spinStartVar = 180;
        e.spinEnd = 360;
        e.spinEndVar = 180;
        e.startVar[0] = e.startVar[1] = e.startVar[2] = 0.1;
        // Fades towards orange. The default colour 1, 0.85, 0.2 ends as 1, 0.65, 0.15 with alpha
        // 0.
        colour(e.finish, c.mix({1, 0.45, 0.1}, 0.5), 0);
    } else if (name == "sparkle") {
        e.maxParticles = 40;
        e.life = 1.2;
        e.lifeVar = 0.5;
        e.posVarX = e.posVarY = 60;
        e.speed = 30;
        e.speedVar = 20;
        e.startSize = 28;
        e.startSizeVar = 12;
        e.endSize = 4;
        e.spinEnd = 180;
        e.spinEndVar = 90;
        e.startVar[3] = 0.2;
    } else if (name == "fall") {
        e.maxParticles = 60;
        e.life = 2.2;
        e.lifeVar = 0.4;
        e.posVarX = 40;
        e.angle = 270;
        e.angleVar = 40;
        e.speed = 120;
        e.speedVar = 60;
        e.gravityY = -60;
        e.startSize = 30;
        e.startSizeVar = 8;
        e.endSize = 14;
        e.spinEnd = 360;
        e.spinEndVar = 120;
        // Ordinary alpha blending, so the particles keep their own colour where they overlap.
        e.blendDst = kOneMinusSrcAlpha;
    } else if (name == "orbit") {
        e.maxParticles = 60;
        // Radius mode: build() then writes the radius and spin keys and leaves out speed and
        // gravity. At 180 degrees per second, a life of 2 seconds makes one full turn.
        e.emitterType = 1;
        e.life = 2;
        e.lifeVar = 0.3;
        e.maxRadius = 260;
        e.maxRadiusVar = 20;
        e.minRadius = 40;
        e.spin = 180;
        e.spinVar = 30;
        e.startSize = 30;
        e.startSizeVar = 6;
        e.endSize = 10;
    } else if (name == "pop") {
        e.maxParticles = 90;
        e.duration = 0.3;
        e.life = 0.8;
        e.lifeVar = 0.2;
        e.speed = 160;
        e.speedVar = 60;
        e.gravityY = -100;
        e.startSize = 26;
        e.startSizeVar = 8;
        e.endSize = 6;
        e.spinEnd = 270;
    } else if (name == "juice") {
        e.maxParticles = 160;
        e.duration = 0.15;
        e.life = 0.7;
        e.lifeVar = 0.2;
        e.angleVar = 70;
        e.speed = 260;
        e.speedVar = 110;
        // Strong enough to bring drops down within their short life. One shot straight up at 260
        // is, after 0.7 seconds, 182 - 220.5 = 38.5 points below its start.
        e.gravityY = -900;
        e.startSize = 22;
        e.startSizeVar = 8;
        e.endSize = 8;
        e.rotationIsDir = true;
        e.blendDst = kOneMinusSrcAlpha;
        colour(e.finish, c.darker(0.2), 0.2);
    } else if (name == "dust") {
        e.maxParticles = 50;
        e.life = 1.0;
        e.lifeVar = 0.3;
        e.posVarX = 30;
        e.posVarY = 8;
        e.angleVar = 40;
        e.speed = 60;
        e.speedVar = 30;
        // Positive, so the puffs drift upwards, unlike the falling recipes.
        e.gravityY = 40;
        e.startSize = 30;
        e.startSizeVar = 10;
        e.endSize = 70;
        e.endSizeVar = 15;
        e.blendDst = kOneMinusSrcAlpha;
        colour(e.start, c, 0.7);
        colour(e.finish, c.lighter(0.3), 0);
    } else {
        return std::nullopt;
    }
    return e;
}

std::string number(double v) {
    char buf[32];
    // Round away float noise: the files are read by people too.
    const double rounded = std::round(v * 10000) / 10000;
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, rounded == 0 ? 0.0 : rounded);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

// Collects the entries in call order, so the order of the calls is the order of the keys in the
// file. finish() only wraps the collected body and leaves it unchanged.
class Writer {
  public:
    void real(const char* key, double v) { entry(key, "<real>" + number(v) + "</real>"); }
    void integer(const char* key, int v) { entry(key, "<integer>" + std::to_string(v) + "</integer>"); }
    void boolean(const char* key, bool v) { entry(key, v ? "<true/>" : "<false/>"); }
    void string(const char* key, const std::string& v) { entry(key, "<string>" + escape(v) + "</string>"); }
    std::string finish() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body_ +
               "</dict>\n</plist>\n";
    }

  private:
    // The key goes in as it is and must hold no markup characters. Of the values, only those from
    // string() need escaping, as the others are built from numbers and fixed tags.
    void entry(const char* key, const std::string& value) {
        body_ += "\t<key>" + std::string(key) + "</key>\n\t" + value + "\n";
    }
    // Looks at each input character once, so the ampersands it adds are not escaped again.
    static std::string escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    }
    std::string body_;
};

} // namespace

// Runs the recipe lookup itself with a dummy colour, so the names accepted here can't drift from
// those build() can write.
bool ParticleRecipe::knows(const std::string& name) {
    return recipe(name, {1, 1, 1}).has_value();
}

std::string ParticleRecipe::build(const AssetEntry& entry) {
    // A missing or malformed colour falls back to a warm yellow instead of failing the row.
    const auto found = recipe(entry.painter(), Rgb::parseOr(entry.colour, {1, 0.85, 0.2}));
    if (!found) return {};
    const Emitter& e = *found;
    Writer w;
    w.integer("maxParticles", e.maxParticles);
    w.real("duration", e.duration);
    w.integer("emitterType", e.emitterType);
    w.real("particleLifespan", e.life);
    w.real("particleLifespanVariance", e.lifeVar);
    w.real("angle", e.angle);
    w.real("angleVariance", e.angleVar);
    w.real("sourcePositionx", 0);
    w.real("sourcePositiony", 0);
    w.real("sourcePositionVariancex", e.posVarX);
    w.real("sourcePositionVariancey", e.posVarY);
    w.real("startParticleSize", e.startSize);
    w.real("startParticleSizeVariance", e.startSizeVar);
    w.real("finishParticleSize", e.endSize);
    w.real("finishParticleSizeVariance", e.endSizeVar);
    w.real("rotationStart", e.spinStart);
    w.real("rotationStartVariance", e.spinStartVar);
    w.real("rotationEnd", e.spinEnd);
    w.real("rotationEndVariance", e.spinEndVar);
    const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
    // The joined key is a temporary that lives until the call ends, which is enough because the
    // writer copies it into its body.
    for (int i = 0; i < 4; ++i) w.real(("startColor" + std::string(channels[i])).c_str(), e.start[i]);
    for (int i = 0; i < 4; ++i)
        w.real(("startColorVariance" + std::string(channels[i])).c_str(), e.startVar[i]);
    for (int i = 0; i < 4; ++i) w.real(("finishColor" + std::string(channels[i])).c_str(), e.finish[i]);
    for (int i = 0; i < 4; ++i)
        w.real(("finishColorVariance" + std::string(channels[i])).c_str(), e.finishVar[i]);
    w.integer("blendFuncSource", e.blendSrc);
    w.integer("blendFuncDestination", e.blendDst);
    w.string("textureFileName", texture(entry));
    // The two emitter types take different keys, so only the group that matches emitterType is
    // written.
    if (e.emitterType == 1) {
        w.real("maxRadius", e.maxRadius);
        w.real("maxRadiusVariance", e.maxRadiusVar);
        w.real("minRadius", e.minRadius);
        w.real("minRadiusVariance", e.minRadiusVar);
        w.real("rotatePerSecond", e.spin);
        w.real("rotatePerSecondVariance", e.spinVar);
    } else {
        w.real("gravityx", e.gravityX);
        w.real("gravityy", e.gravityY);
        w.real("speed", e.speed);
        w.real("speedVariance", e.speedVar);
        w.real("radialAcceleration", e.radial);
        w.real("radialAccelVariance", e.radialVar);
        w.real("tangentialAcceleration", e.tangential);
        w.real("tangentialAccelVariance", e.tangentialVar);
        w.boolean("rotationIsDir", e.rotationIsDir);
    }
    return w.finish();
}

} // namespace tools

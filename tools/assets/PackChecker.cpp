/*
 * Checks a folder of assets row by row against the manifest and reports what is wrong. Each row
 * goes through the tests in order, presence first, then whether the contents decode, then the size
 * for images, and stops at the first that fails, so it adds at most one problem. Sounds are probed
 * from their path, while the other kinds are read into memory first. The report only collects;
 * whether a wrong size counts as failure is decided later by the strict flag.
 */
#include "tools/assets/PackChecker.h"

#include "engine/resources/AssetPaths.h"
#include "engine/resources/ParticleDefinition.h"
#include "engine/resources/Plist.h"
#include "engine/resources/PngReader.h"
#include "tools/assets/AudioProbe.h"
#include "tools/assets/BundledFont.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace tools {

namespace {

namespace fs = std::filesystem;
using Kind = PackChecker::Problem::Kind;

// Takes the text of a particle file already read, and looks in dir only when the image isn't
// embedded in it.
void checkParticle(const AssetEntry& e, const std::string& text, const fs::path& dir,
                   PackChecker::Report& r) {
    const eng::Plist root = eng::Plist::parse(text);
    if (root.type() != eng::Plist::Type::Dict) {
        r.problems.push_back({Kind::Broken, e.name, "not a particle property list"});
        return;
    }
    const eng::ParticleDefinition def = eng::ParticleDefinition::fromPlist(root);
    if (def.empty()) {
        r.problems.push_back(
            {Kind::Broken, e.name, "emits no particles (maxParticles or particleLifespan is 0)"});
        return;
    }
    if (!def.imageRgba.empty()) return; // the image travels inside the file
    if (def.textureFileName.empty()) {
        r.problems.push_back({Kind::Broken, e.name, "names no particle image"});
        return;
    }
    std::error_code ec;
    // The name comes from inside the particle file, so it must be plain before it is joined to
    // dir; otherwise it could point outside the folder. The problem is filed under the particle
    // file's name, with the image named in the detail.
    if (!Manifest::isPlainName(def.textureFileName) || !fs::is_regular_file(dir / def.textureFileName, ec))
        r.problems.push_back(
            {Kind::Missing, e.name, "its particle image \"" + def.textureFileName + "\" is missing"});
}

} // namespace

int PackChecker::Report::count(Problem::Kind kind) const {
    return static_cast<int>(
        std::count_if(problems.begin(), problems.end(), [kind](const Problem& p) { return p.kind == kind; }));
}

// With one wrong size and nothing else, this is false normally and true when strict.
bool PackChecker::Report::failed(bool strict) const {
    return count(Kind::Missing) > 0 || count(Kind::Broken) > 0 || (strict && count(Kind::WrongSize) > 0);
}

PackChecker::Report PackChecker::check(const Manifest& manifest, const std::string& dirName) {
    Report r;
    const fs::path dir(dirName);
    for (const AssetEntry& e : manifest.entries()) {
        // Counted before any test, so missing files are included in the total.
        ++r.checked;
        const fs::path path = dir / e.name;
        std::error_code ec;
        // The error code overload returns false rather than throwing when the path can't be
        // examined, so such a file is reported as missing. A folder of that name counts as missing
        // too.
        if (!Manifest::isPlainName(e.name) || !fs::is_regular_file(path, ec)) {
            r.problems.push_back({Kind::Missing, e.name, "missing"});
            continue;
        }
        if (e.kind == AssetKind::Sound) {
            const AudioProbe::Result probe = AudioProbe::decode(path.string(), false);
            if (!probe.ok) r.problems.push_back({Kind::Broken, e.name, probe.error});
            // Sounds end here, so the read below and its size limit don't apply to them.
            continue;
        }
        // Through the game's own limit on what it reads: a file over it is
        // one the game refuses too.
        const eng::AssetPaths::FileRead read = eng::AssetPaths::readFile(path.string());
        if (!read.bytes) {
            r.problems.push_back({Kind::Broken, e.name, read.problem});
            continue;
        }
        const std::string& bytes = *read.bytes;
        if (e.kind == AssetKind::Image) {
            // Decoded whole, as the game will, not just its header: a PNG cut
            // short has a good header and bad pixels. The game's decoder
            // refuses a header over its limits before allocating for it.
            std::vector<std::uint8_t> pixels;
            const eng::PngRead png = eng::decodePngPixels(bytes, pixels);
            // The size is compared only after a good decode, since a failed one gives no size to
            // rely on.
            if (!png.ok())
                r.problems.push_back({Kind::Broken, e.name, png.problem});
            else if (png.width != e.width || png.height != e.height)
                r.problems.push_back({Kind::WrongSize, e.name,
                                      "is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                                          ", the manifest says " + std::to_string(e.width) + "x" +
                                          std::to_string(e.height)});
        } else if (e.kind == AssetKind::Particle) {
            checkParticle(e, bytes, dir, r);
        } else if (!BundledFont::looksLikeFont(bytes)) {
            // Only fonts get this far, the other kinds having been handled above.
            r.problems.push_back({Kind::Broken, e.name, "not a TrueType or OpenType font"});
        }
    }
    return r;
}

// Strict changes only the tag on size problems, not which lines appear; it should match the value
// given to failed(), or the text and the verdict will disagree.
std::string PackChecker::describe(const Report& r, bool strict) {
    std::ostringstream out;
    for (const Problem& p : r.problems) {
        const char* tag = p.kind == Kind::Missing  ? "missing"
                          : p.kind == Kind::Broken ? "broken"
                          : strict                 ? "size"
                                                   : "size (warning)";
        out << tag << ": " << p.name;
        // Skips a detail that would only repeat the tag: an absent file reads "missing: a.png",
        // while a particle file without its image still gets its explanation.
        if (p.detail != "missing") out << ": " << p.detail;
        out << "\n";
    }
    // The summary is written even when there are no problems, so the text is never empty.
    out << r.checked << " files checked: " << r.count(Kind::Missing) << " missing, " << r.count(Kind::Broken)
        << " broken, " << r.count(Kind::WrongSize) << " of another size\n";
    return out.str();
}

} // namespace tools

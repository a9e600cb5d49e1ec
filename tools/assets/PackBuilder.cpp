/*
 * Turns manifest rows into the files of an asset pack, each by the generator its kind calls for.
 * The build sorts the rows by cost and lets several threads take them one at a time from a shared
 * counter. Each row becomes a temporary file in the output folder, which is renamed to its real
 * name only if it was made without error. An empty error string means success throughout, and a
 * failed row adds a message without stopping the others. Counts and errors land in one result
 * behind a mutex.
 */
#include "tools/assets/PackBuilder.h"

#include "tools/assets/ImagePainter.h"
#include "tools/assets/ParticleRecipe.h"
#include "tools/assets/SoundMix.h"
#include "tools/assets/SoundSynth.h"
#include "tools/assets/Speech.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace tools {

namespace {

namespace fs = std::filesystem;

// Turns a file's name into its sound seed, so the same name gets the same seed in every build and
// on every thread. The unsigned char stops bytes above 127 from being sign-extended, and the
// multiplication wraps modulo 2^32.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Sounds first, the longest first: they take the most time, and starting
// them early keeps every thread busy to the end.
int cost(const AssetEntry& e) {
    if (e.kind != AssetKind::Sound) return e.kind == AssetKind::Image ? e.width * e.height / 100000 : 0;
    // The 1000 puts sounds ahead of images: a 0.4 s effect costs 1004 and a voice prompt of that
    // length 1054, while a 2000x1000 image costs 20.
    return 1000 + static_cast<int>(e.seconds * 10) + (e.painter() == "voice" ? 50 : 0);
}

std::string writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the state tested next.
    out.close();
    return out ? std::string() : "cannot write " + path;
}

struct Outcome {
    std::string error;
    bool spoken = false, toned = false;
};

Outcome makeSound(const AssetEntry& e, const std::string& path, const BuildOptions& o,
                  const std::string& scratch) {
    Outcome r;
    const std::uint32_t seed = fnv1a(e.name);
    if (e.painter() == "voice") {
        // A prompt without a label speaks its file name minus the extension: "well done.wav" says
        // "well done".
        const std::string text = e.label.empty() ? fs::path(e.name).stem().string() : e.label;
        if (auto clip = Speech::speak(o.espeak, text, scratch)) {
            r.error = SoundMix::write(path, clip->mono, clip->rate, e.painter());
            // Once a clip has been spoken, a failed write is an error; the tone stands in only
            // when there is no clip.
            r.spoken = r.error.empty();
            return r;
        }
        r.toned = true;
        r.error =
            SoundMix::write(path, SoundSynth::make("tone", e.seconds, seed), SoundSynth::kRate, e.painter());
        return r;
    }
    // For a look of "effect pop" the recipe is "pop"; music needs no argument.
    const std::string recipe = e.painter() == "music" ? "music" : e.arg(0);
    r.error =
        SoundMix::write(path, SoundSynth::make(recipe, e.seconds, seed), SoundSynth::kRate, e.painter());
    return r;
}

Outcome makeOne(const AssetEntry& e, const std::string& path, const BuildOptions& o,
                const ImagePainter& painter, const std::string& scratch) {
    // The path here is the worker's temporary name, so whatever a failed generator leaves behind
    // never has the real name.
    switch (e.kind) {
    case AssetKind::Image:
        return {painter.paint(e, path)};
    case AssetKind::Particle: {
        const std::string text = ParticleRecipe::build(e);
        return {text.empty() ? "unknown particle recipe \"" + e.painter() + "\"" : writeText(path, text)};
    }
    case AssetKind::Sound:
        return makeSound(e, path, o, scratch);
    case AssetKind::Font: {
        if (o.fontPath.empty()) return {"no bundled font found (fonts-comic-neue or fonts-dejavu-core)"};
        std::error_code ec;
        fs::copy_file(o.fontPath, path, fs::copy_options::overwrite_existing, ec);
        return {ec ? "cannot copy " + o.fontPath + ": " + ec.message() : std::string()};
    }
    }
    return {"unknown kind"};
}

} // namespace

// Applies the same choice of generator as the build, but makes nothing. A particle row also needs
// a texture name, and an effect or jingle a recipe the synth knows; font rows pass unchecked. The
// build doesn't call this itself.
std::vector<std::string> PackBuilder::validate(const Manifest& manifest) {
    std::vector<std::string> out;
    for (const AssetEntry& e : manifest.entries()) {
        bool known = true;
        if (e.kind == AssetKind::Image)
            known = ImagePainter::knows(e.painter());
        else if (e.kind == AssetKind::Particle)
            known = ParticleRecipe::knows(e.painter()) && !ParticleRecipe::texture(e).empty();
        else if (e.kind == AssetKind::Sound)
            known = e.painter() == "voice" || e.painter() == "music" ||
                    ((e.painter() == "effect" || e.painter() == "jingle") && SoundSynth::knows(e.arg(0)));
        if (!known)
            out.push_back("line " + std::to_string(e.line) + ": \"" + e.name + "\": nothing makes look \"" +
                          e.painter() + "\"");
    }
    return out;
}

BuildResult PackBuilder::build(const Manifest& manifest, const BuildOptions& o) {
    BuildResult result;
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (ec) {
        result.errors.push_back("cannot make " + o.outDir + ": " + ec.message());
        return result;
    }
    // Pointers into the manifest's own entries, so the manifest must stay unchanged until the
    // threads are joined.
    std::vector<const AssetEntry*> order;
    for (const AssetEntry& e : manifest.entries()) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const AssetEntry* a, const AssetEntry* b) { return cost(*a) > cost(*b); });

    std::atomic<std::size_t> next{0};
    std::mutex lock; // guards result
    auto worker = [&] {
        const ImagePainter painter(o.fontPath);
        for (;;) {
            // The atomic add hands each index to one thread only; a thread stops at the first
            // index past the end.
            const std::size_t i = next.fetch_add(1);
            if (i >= order.size()) return;
            const AssetEntry& e = *order[i];
            Outcome r;
            if (!Manifest::isPlainName(e.name)) {
                r.error = "not a plain file name";
            } else {
                // The temporary keeps the real extension: the sound writer
                // picks its format by it.
                const std::string tmp =
                    (fs::path(o.outDir) / (".part-" + std::to_string(i) + "-" + e.name)).string();
                // The row index keeps threads from sharing a scratch file.
                const std::string scratch =
                    (fs::path(o.outDir) / (".voice-" + std::to_string(i) + ".wav")).string();
                r = makeOne(e, tmp, o, painter, scratch);
                std::error_code rc;
                // Both names are in the same folder, so the rename needs no copy. When it is
                // skipped, rc stays clear and the earlier error survives.
                if (r.error.empty()) fs::rename(tmp, fs::path(o.outDir) / e.name, rc);
                if (rc) r.error = "cannot rename into place: " + rc.message();
                if (!r.error.empty()) fs::remove(tmp, rc);
            }
            // Taken only after the file is made, so the slow work runs in parallel.
            std::lock_guard<std::mutex> g(lock);
            if (!r.error.empty()) {
                result.errors.push_back(e.name + ": " + r.error);
                continue;
            }
            result.spoken += r.spoken;
            result.toned += r.toned;
            switch (e.kind) {
            case AssetKind::Image:
                ++result.images;
                break;
            case AssetKind::Particle:
                ++result.particles;
                break;
            case AssetKind::Sound:
                ++result.sounds;
                break;
            case AssetKind::Font:
                ++result.fonts;
                break;
            }
        }
    };
    // The calling thread is one of the workers: 4 threads means 3 started here, and 0 or less
    // still means 1.
    const int n = std::max(1, o.threads);
    std::vector<std::thread> threads;
    for (int t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    // Threads finish in no fixed order; sorting gives the same list for the same failures.
    std::sort(result.errors.begin(), result.errors.end());
    return result;
}

} // namespace tools

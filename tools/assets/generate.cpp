// chores-asset-gen: builds the placeholder asset pack from the manifest.
//
//   chores-asset-gen --manifest FILE --out DIR [--jobs N] [--no-speech] [--font FILE]
//
// Exits 1 when the manifest has errors or any file could not be made.
#include "tools/assets/BundledFont.h"
#include "tools/assets/Manifest.h"
#include "tools/assets/PackBuilder.h"
#include "tools/assets/Speech.h"

#include <cairo.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The cores this process may run on (a CI box may pin us to fewer than
// the machine has).
int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

int usage() {
    std::fprintf(
        stderr, "usage: chores-asset-gen --manifest FILE --out DIR [--jobs N] [--no-speech] [--font FILE]\n");
    return 2;
}

int run(int argc, char** argv) {
    std::string manifestPath, fontPath;
    tools::BuildOptions options;
    bool speech = true;
    options.threads = std::clamp(usableCores(), 2, 16);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--manifest" && hasValue)
            manifestPath = argv[++i];
        else if (a == "--out" && hasValue)
            options.outDir = argv[++i];
        else if (a == "--font" && hasValue)
            fontPath = argv[++i];
        else if (a == "--jobs" && hasValue)
            options.threads = std::clamp(std::atoi(argv[++i]), 1, 64);
        else if (a == "--no-speech")
            speech = false;
        else
            return usage();
    }
    if (manifestPath.empty() || options.outDir.empty()) return usage();

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    const tools::Manifest manifest = tools::Manifest::load(manifestPath, errors);
    for (const std::string& e : tools::PackBuilder::validate(manifest)) errors.push_back(e);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", manifestPath.c_str(), e.c_str());
        return 1;
    }
    options.fontPath = fontPath.empty() ? tools::BundledFont::locate() : fontPath;
    if (speech) options.espeak = tools::Speech::findEspeak();

    const tools::BuildResult r = tools::PackBuilder::build(manifest, options);
    for (const std::string& e : r.errors) std::fprintf(stderr, "chores-asset-gen: %s\n", e.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assets: %d images, %d particle files, %d sounds (%d voice prompts spoken, %d as tones), %d "
                "font in %.1f s on %d "
                "threads -> %s\n",
                r.images, r.particles, r.sounds, r.spoken, r.toned, r.fonts, seconds, options.threads,
                options.outDir.c_str());
    if (options.espeak.empty() && speech)
        std::printf("assets: espeak-ng is not installed: voice prompts are tones\n");
    return r.ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const int rc = run(argc, argv);
    // Cairo keeps caches (fonts, patterns) until told; freeing them keeps
    // leak checkers quiet about what is not a leak.
    cairo_debug_reset_static_data();
    return rc;
}

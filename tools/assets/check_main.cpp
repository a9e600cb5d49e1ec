// chores-assets: tools for asset folders.
//
//   chores-assets check DIR [--manifest FILE] [--strict]
//   chores-assets sheet DIR OUT.png [--manifest FILE] [--columns N] [--tile PX]
//
// check lists missing files, files that do not decode, and images whose size
// is not the manifest's. It exits 1 when a file is missing or broken (with
// --strict also for a size).
//
// sheet draws every image the manifest lists, as found in DIR, on one PNG
// with its name and size. Missing and broken files are drawn as such and
// listed, and still exit 0: showing them is what the sheet is for. It exits
// 1 when DIR is no folder, OUT cannot be written or the sheet would be too
// large.
//
// Both exit 2 on bad arguments or an unreadable manifest.
#include "engine/resources/AssetPaths.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/Manifest.h"
#include "tools/assets/PackChecker.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef CHORES_ASSET_MANIFEST
#define CHORES_ASSET_MANIFEST "manifest.tsv"
#endif

namespace {

constexpr const char* kUsage =
    "usage: chores-assets check DIR [--manifest FILE] [--strict]\n"
    "       chores-assets sheet DIR OUT.png [--manifest FILE] [--columns N] [--tile PX]\n"
    "       chores-assets --help\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int help() {
    std::fputs(kUsage, stdout);
    std::printf("\n"
                "check  lists the files of DIR that are missing, do not decode or are over the game's\n"
                "       limits, and images of another size than the manifest's. Exits 1 when a file\n"
                "       is missing or broken; with --strict also when a size differs.\n"
                "sheet  draws every image the manifest lists, as found in DIR, in a grid on OUT.png\n"
                "       with its file name and size, in manifest order under its section headings.\n"
                "       A missing file shows as a dashed frame, a broken one as the game's stand-in.\n"
                "       --columns N  tiles across (1..%d, default %d)\n"
                "       --tile PX    the square each image is scaled down into (%d..%d, default %d)\n"
                "       The sheet is at most %d pixels wide and %d tall. Exits 1 when DIR is no\n"
                "       folder, OUT cannot be written or the sheet would be larger.\n"
                "--manifest FILE  the manifest to read (default %s)\n"
                "Bad arguments or an unreadable manifest exit 2.\n",
                tools::ContactSheet::kMaxColumns, tools::ContactSheet::Options{}.columns,
                tools::ContactSheet::kMinTile, tools::ContactSheet::kMaxTile,
                tools::ContactSheet::Options{}.tile, tools::ContactSheet::kMaxWidth,
                tools::ContactSheet::kMaxHeight, CHORES_ASSET_MANIFEST);
    return 0;
}

bool readInt(const std::string& s, int lo, int hi, int& out) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Prints what is wrong with the manifest and gives false when it cannot be used.
bool loadManifest(const std::string& path, tools::Manifest& manifest) {
    std::vector<std::string> errors;
    manifest = tools::Manifest::load(path, errors);
    if (errors.empty() && !manifest.entries().empty()) return true;
    // A file that cannot be read is named in its error already.
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s%s\n", e.rfind(path, 0) == 0 ? "" : (path + ": ").c_str(), e.c_str());
    if (errors.empty()) std::fprintf(stderr, "%s: no assets listed\n", path.c_str());
    return false;
}

int check(int argc, char** argv) {
    const std::string dir = argv[2];
    std::string manifestPath = CHORES_ASSET_MANIFEST;
    bool strict = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--manifest" && i + 1 < argc)
            manifestPath = argv[++i];
        else if (a == "--strict")
            strict = true;
        else
            return usage();
    }
    tools::Manifest manifest;
    if (!loadManifest(manifestPath, manifest)) return 2;
    const tools::PackChecker::Report report = tools::PackChecker::check(manifest, dir);
    std::fputs(tools::PackChecker::describe(report, strict).c_str(), stdout);
    return report.failed(strict) ? 1 : 0;
}

int sheet(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string dir = argv[2];
    const std::string out = argv[3];
    std::string manifestPath = CHORES_ASSET_MANIFEST;
    tools::ContactSheet::Options options;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valued = i + 1 < argc;
        if (a == "--manifest" && valued)
            manifestPath = argv[++i];
        else if (a == "--columns" && valued &&
                 readInt(argv[i + 1], 1, tools::ContactSheet::kMaxColumns, options.columns))
            ++i;
        else if (a == "--tile" && valued &&
                 readInt(argv[i + 1], tools::ContactSheet::kMinTile, tools::ContactSheet::kMaxTile,
                         options.tile))
            ++i;
        else
            return usage();
    }
    tools::Manifest manifest;
    if (!loadManifest(manifestPath, manifest)) return 2;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "%s: no such folder\n", dir.c_str());
        return 1;
    }
    // The headings are the manifest's comments, which the manifest reader
    // skips; read again, it is a small file.
    const eng::AssetPaths::FileRead text = eng::AssetPaths::readFile(manifestPath);
    const tools::ContactSheet::Layout layout = tools::ContactSheet::plan(
        manifest, tools::ContactSheet::sections(text.bytes ? *text.bytes : std::string()), options);
    if (!layout.problem.empty()) {
        std::fprintf(stderr, "%s: %s; give more --columns or a smaller --tile\n", out.c_str(),
                     layout.problem.c_str());
        return 1;
    }
    const std::string font = tools::ContactSheet::fontFor(manifest, dir);
    if (font.empty()) std::fprintf(stderr, "%s: no font found, the names are not written\n", out.c_str());
    const tools::ContactSheet::Outcome o = tools::ContactSheet::draw(layout, dir, font, out);
    if (!o.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), o.error.c_str());
        return 1;
    }
    for (const std::string& note : o.notes) std::printf("%s\n", note.c_str());
    std::printf("%s: %zu images on %dx%d pixels: %d missing, %d broken, %d of another size\n", out.c_str(),
                layout.tiles.size(), layout.width, layout.height, o.missing, o.broken, o.otherSize);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return help();
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "check") return check(argc, argv);
    if (command == "sheet") return sheet(argc, argv);
    return usage();
}

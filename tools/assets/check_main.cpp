// chores-assets: tools for asset folders.
//
//   chores-assets check DIR [--manifest FILE] [--strict]
//
// Lists missing files, files that do not decode, and images whose size is
// not the manifest's. Exits 1 when a file is missing or broken (with
// --strict also for a size), 2 on bad arguments or an unreadable manifest.
#include "tools/assets/Manifest.h"
#include "tools/assets/PackChecker.h"

#include <cstdio>
#include <string>

#ifndef CHORES_ASSET_MANIFEST
#define CHORES_ASSET_MANIFEST "manifest.tsv"
#endif

namespace {

int usage() {
    std::fprintf(stderr, "usage: chores-assets check DIR [--manifest FILE] [--strict]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "check") return usage();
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
    std::vector<std::string> errors;
    const tools::Manifest manifest = tools::Manifest::load(manifestPath, errors);
    if (!errors.empty() || manifest.entries().empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", manifestPath.c_str(), e.c_str());
        if (errors.empty()) std::fprintf(stderr, "%s: no assets listed\n", manifestPath.c_str());
        return 2;
    }
    const tools::PackChecker::Report report = tools::PackChecker::check(manifest, dir);
    std::fputs(tools::PackChecker::describe(report, strict).c_str(), stdout);
    return report.failed(strict) ? 1 : 0;
}

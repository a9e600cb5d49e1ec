#pragma once
// Checks an asset folder (the generated pack or a user's real art) against
// the manifest: every file present, every file decoding the way the game
// decodes it, and every image at the size the manifest gives.
#include "tools/assets/Manifest.h"

#include <string>
#include <vector>

namespace tools {

class PackChecker {
  public:
    struct Problem {
        enum class Kind { Missing, Broken, WrongSize };
        Kind kind;
        std::string name;   // the file
        std::string detail; // what is wrong, for people
    };

    struct Report {
        std::vector<Problem> problems;
        int checked = 0; // manifest rows looked at
        int count(Problem::Kind kind) const;
        // Missing or broken files always fail; sizes only when strict. Real
        // art may well be drawn at other sizes and still play.
        bool failed(bool strict) const;
    };

    static Report check(const Manifest& manifest, const std::string& dir);
    // One line per problem and a summary line.
    static std::string describe(const Report& report, bool strict);
};

} // namespace tools

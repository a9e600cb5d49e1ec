// chores-soak: random sessions through the runner until a length or a time
// is reached; see Soak.h.
#include "tests/soak/Soak.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << chores::soak::soakUsage();
            return 0;
        }
    }
    chores::soak::SoakOptions o;
    const std::string error = chores::soak::readSoakOptions({argv + 1, argv + argc}, o);
    if (!error.empty()) {
        std::cerr << "chores-soak: " << error << "\n" << chores::soak::soakUsage();
        return 2;
    }
    return chores::soak::runSoak(o, std::cout);
}

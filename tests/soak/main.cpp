// chores-soak: random sessions through the runner until a length or a time
// is reached; see Soak.h.
#include "tests/soak/Soak.h"

#include <iostream>

int main(int argc, char** argv) {
    chores::soak::SoakOptions o;
    const std::string error = chores::soak::readSoakOptions({argv + 1, argv + argc}, o);
    if (!error.empty()) {
        std::cerr << "chores-soak: " << error << "\n" << chores::soak::kSoakUsage;
        return 2;
    }
    return chores::soak::runSoak(o, std::cout);
}

// chores-sim: the headless, scripted, deterministic runner.
#include "hosts/sim/SimRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return chores::sim::simMain(args, std::cerr);
}

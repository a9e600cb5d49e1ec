// chores-sim: the headless, scripted, deterministic runner.
#include "engine/render/backends/SceneScreenshot.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimOptions.h"
#include "hosts/sim/SimRunner.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help needs no script, and goes to standard output so it can be paged.
    if (chores::sim::parseOptions(args).options.help) {
        std::cout << chores::sim::helpText();
        return 0;
    }
    // `screenshot` draws through an offscreen renderer, one for the run.
    chores::sim::setCameraMaker([] {
        auto camera = std::make_shared<eng::SceneCamera>();
        return [camera](const std::string& file) { return camera->shoot(file); };
    });
    return chores::sim::simMain(args, std::cerr);
}

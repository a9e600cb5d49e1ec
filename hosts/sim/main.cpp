// chores-sim: the headless, scripted, deterministic runner.
#include "engine/render/backends/SceneScreenshot.h"
#include "hosts/sim/Screenshot.h"
#include "hosts/sim/SimRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // `screenshot` draws through the offscreen renderer.
    chores::sim::setScreenshotHook(eng::writeSceneScreenshot);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return chores::sim::simMain(args, std::cerr);
}

// chores: the desktop player.
#include "hosts/common/MallocPolicy.h"
#include "hosts/desktop/Player.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    chores::host::mapLargeBlocksApart();
    // argv + 1 skips the program name, which playerMain expects to be left out.
    return chores::desktop::playerMain(std::vector<std::string>(argv + 1, argv + argc));
}

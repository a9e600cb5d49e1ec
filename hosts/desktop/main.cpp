// chores: the desktop player.
#include "hosts/desktop/Player.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return chores::desktop::playerMain(std::vector<std::string>(argv + 1, argv + argc));
}

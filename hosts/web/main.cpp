// chores.js: the game in a web page. The page passes its address's
// options as arguments (index.html?start=MarketScene becomes --start
// MarketScene); main returns at once and the browser's animation frames
// play the game from then on.
#include "hosts/web/WebHost.h"

#include <string>
#include <vector>

extern "C" {
// The browser's back action (index.html).
__attribute__((used)) void chores_web_back() {
    chores::web::WebHost::back();
}
}

int main(int argc, char** argv) {
    return chores::web::WebHost::start(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
}

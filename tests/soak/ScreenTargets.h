#pragma once
// Where a child could touch a screen, read from the runner's scene dump, so
// the soak's fingers land on buttons, litter and tools far more often than
// taps at random points would.
#include <string_view>
#include <vector>

namespace chores::soak {

// A node's box in design points (1024 x 768, origin bottom left).
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

// Every visible sprite or menu item in `dumpJson` (the runner's `dump`
// output) that is smaller than a quarter of the design frame and whose
// centre lies on it, each box once. Empty when the text is not a dump.
std::vector<Box> touchableBoxes(std::string_view dumpJson);

} // namespace chores::soak

/*
 * Turns a scene dump into a list of boxes worth touching. touchableBoxes parses the text and hands
 * the root node to collect, which walks the tree depth first and appends to one shared vector.
 * Text that does not parse, or has no root, gives an empty list.
 */
#include "tests/soak/ScreenTargets.h"

#include "tests/hosts/sim_json_reader.h"

#include <algorithm>

namespace chores::soak {

namespace {

using sim::test::Json;

constexpr float kDesignWidth = 1024, kDesignHeight = 768;
// Backgrounds and boards cover the screen; touching them is what random
// points already do.
constexpr float kMostArea = kDesignWidth * kDesignHeight / 4;

bool isTrue(const Json* v) {
    return v && v->type == Json::Type::Bool && v->b;
}

// A node without a true "visible" ends the walk for its whole subtree, whereas one that merely
// fails the box tests still has its children visited.
void collect(const Json& node, std::vector<Box>& out) {
    if (!isTrue(node.get("visible"))) return; // nor anything under it
    const Json* kind = node.get("kind");
    const Json* box = node.get("box");
    const bool touchable = kind && (kind->str == "sprite" || kind->str == "item");
    if (touchable && box && box->type == Json::Type::Array && box->items.size() == 4) {
        const Box b{static_cast<float>(box->items[0].num), static_cast<float>(box->items[1].num),
                    static_cast<float>(box->items[2].num), static_cast<float>(box->items[3].num)};
        const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        const bool onScreen = cx >= 0 && cx <= kDesignWidth && cy >= 0 && cy <= kDesignHeight;
        // The area test is strict: 512 x 384 equals kMostArea (196,608) and is left out. The
        // search through `out` drops exact duplicates only.
        if (b.width > 0 && b.height > 0 && b.width * b.height < kMostArea && onScreen &&
            std::find(out.begin(), out.end(), b) == out.end())
            out.push_back(b);
    }
    if (const Json* children = node.get("children"))
        for (const Json& c : children->items) collect(c, out);
}

} // namespace

std::vector<Box> touchableBoxes(std::string_view dumpJson) {
    std::vector<Box> out;
    const auto doc = sim::test::JsonReader::parse(dumpJson);
    if (!doc) return out;
    if (const Json* root = doc->get("root")) collect(*root, out);
    return out;
}

} // namespace chores::soak

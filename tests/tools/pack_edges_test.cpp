// The generated pack's finished look: its pictures stay inside their canvas
// (a drawing that runs over an edge shows up in the game cut off by a
// straight line: a bin's eye sliced in half, a lid without its top), the
// frames of an animation differ from one to the next, and no background
// carries the name of its screen. Only pictures meant to fill their whole
// canvas may reach an edge.
#include "tools/assets/ImagePainter.h"
#include "tools/assets/Manifest.h"

#include "engine/resources/PngReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Softer than this is antialiasing, a shadow's fringe or a glow: it does not
// read as a cut.
constexpr std::uint8_t kOpaque = 32;

// The pictures that are meant to run to their edges, and why.
struct FullBleed {
    const char* name;
    const char* why;
};
const FullBleed kFullBleed[] = {
    {"bg.png", "full-screen background"},
    {"Level_background.png", "full-screen background"},
    {"BackGround.png", "full-screen background"},
    {"Fruitcut_BackGround.png", "full-screen background"},
    {"cleanning_BackGround.png", "full-screen background"},
    {"market_bg_1.png", "shop floor panel, joined to its neighbours side by side"},
    {"market_bg_2.png", "shop floor panel, joined to its neighbours side by side"},
    {"market_bg_3.png", "shop floor panel, joined to its neighbours side by side"},
    {"market_bg_4.png", "shop floor panel, joined to its neighbours side by side"},
    {"market_bg_5.png", "shop floor panel, joined to its neighbours side by side"},
    {"black_bg.png", "the shade over the whole screen behind the pause panel"},
    {"labelcomp_bg.png", "the shade over the whole screen behind the level-complete panel"},
    {"line.png", "the swipe trail's ribbon, repeated along its length"},
};

bool fullBleed(const std::string& name) {
    for (const FullBleed& f : kFullBleed)
        if (name == f.name) return true;
    return false;
}

// The edges of an RGBA8 image that opaque pixels touch, as "top", "bottom",
// "left", "right" joined by commas; empty when none.
std::string touchedEdges(const std::vector<std::uint8_t>& rgba, int w, int h) {
    const auto opaque = [&](int x, int y) {
        return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > kOpaque;
    };
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < w; ++x) {
        top = top || opaque(x, 0);
        bottom = bottom || opaque(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        left = left || opaque(0, y);
        right = right || opaque(w - 1, y);
    }
    std::string out;
    for (const auto& [hit, edge] :
         {std::pair{top, "top"}, {bottom, "bottom"}, {left, "left"}, {right, "right"}})
        if (hit) out += std::string(out.empty() ? "" : ", ") + edge;
    return out;
}

TEST(PackEdges, EdgeFinderNamesEachTouchedEdgeAndIgnoresSoftFringes) {
    struct Case {
        int x, y;
        std::uint8_t alpha;
        const char* edges;
    };
    const Case cases[] = {
        {0, 2, 255, "left"},      {4, 1, 200, "right"},         {2, 0, 33, "top"},   {1, 3, 255, "bottom"},
        {0, 0, 255, "top, left"}, {4, 3, 255, "bottom, right"}, {2, 0, kOpaque, ""}, {2, 1, 255, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(5 * 4 * 4, 0);
        rgba[(static_cast<std::size_t>(c.y) * 5 + c.x) * 4 + 3] = c.alpha;
        EXPECT_EQ(touchedEdges(rgba, 5, 4), c.edges) << c.x << "," << c.y << " alpha " << int(c.alpha);
    }
}

class GeneratedPack : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::string> errors;
        manifest = tools::Manifest::load(CHORES_ASSET_MANIFEST, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string packed(const std::string& name) {
        return read(std::string(CHORES_ASSET_PACK_DIR) + "/" + name);
    }
    struct Picture {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        std::string edges() const { return touchedEdges(rgba, width, height); }
    };
    // The pack's image `name`, decoded the way the game decodes it.
    static Picture decoded(const std::string& name) {
        Picture pic;
        const eng::PngRead png = eng::decodePngPixels(packed(name), pic.rgba);
        EXPECT_TRUE(png.ok()) << name << " " << png.problem;
        pic.width = png.width;
        pic.height = png.height;
        return pic;
    }
    tools::Manifest manifest;
};

// The list stays honest: each exempt name is an image of the manifest that
// does run to an edge.
TEST_F(GeneratedPack, FullBleedListNamesOnlyPicturesThatReachAnEdge) {
    for (const FullBleed& f : kFullBleed) {
        const tools::AssetEntry* e = manifest.find(f.name);
        ASSERT_NE(e, nullptr) << f.name;
        EXPECT_EQ(e->kind, tools::AssetKind::Image) << f.name;
        EXPECT_NE(decoded(f.name).edges(), "")
            << f.name << " (" << f.why << ") stays inside its canvas: it needs no exemption";
    }
}

TEST_F(GeneratedPack, NoPictureRunsOverItsEdges) {
    std::ostringstream cut;
    int looked = 0;
    for (const tools::AssetEntry& e : manifest.entries()) {
        if (e.kind != tools::AssetKind::Image || fullBleed(e.name)) continue;
        ++looked;
        const std::string edges = decoded(e.name).edges();
        if (!edges.empty()) cut << "\n  " << e.name << ": " << edges;
    }
    EXPECT_GT(looked, 300);
    EXPECT_TRUE(cut.str().empty()) << "opaque pixels (alpha > " << int(kOpaque)
                                   << ") touch the canvas edge of:" << cut.str();
}

// Each frame shows a step of its animation on its own (no number does it
// for them): at least 1 % of the pixels change between neighbours.
TEST_F(GeneratedPack, AnimationFramesDifferFromOneToTheNext) {
    struct Animation {
        const char* prefix;
        int first, last;
    };
    const Animation animations[] = {{"Wave_", 1, 8}, {"bomb_anim_", 1, 14}, {"char3_eyeani_L_", 0, 4}};
    for (const Animation& an : animations)
        for (int k = an.first; k < an.last; ++k) {
            const std::string a = an.prefix + std::to_string(k) + ".png",
                              b = an.prefix + std::to_string(k + 1) + ".png";
            const std::vector<std::uint8_t> pa = decoded(a).rgba, pb = decoded(b).rgba;
            ASSERT_EQ(pa.size(), pb.size()) << a << " " << b;
            std::size_t changed = 0;
            for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
                bool differs = false;
                for (std::size_t c = 0; c < 4; ++c)
                    differs = differs || std::abs(pa[i + c] - pb[i + c]) > kOpaque;
                changed += differs;
            }
            EXPECT_GT(changed * 100, pa.size() / 4) << a << " and " << b << " look the same";
        }
}

// A background painted with a word as its label is the same picture as
// without: screens are told apart by their look, not by a caption.
TEST_F(GeneratedPack, BackgroundsCarryNoScreenName) {
    eng::test::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const tools::ImagePainter painter(std::string(CHORES_ASSET_PACK_DIR) + "/Cheeseburger.ttf");
    int looked = 0;
    for (const tools::AssetEntry& e : manifest.entries()) {
        if (e.kind != tools::AssetKind::Image || e.painter() != "background") continue;
        ++looked;
        tools::AssetEntry named = e, bare = e;
        named.label = "Choose a level";
        bare.label.clear();
        ASSERT_EQ(painter.paint(named, tmp / "named.png"), "") << e.name;
        ASSERT_EQ(painter.paint(bare, tmp / "bare.png"), "") << e.name;
        EXPECT_TRUE(read(tmp / "named.png") == read(tmp / "bare.png")) << e.name << " draws its label";
    }
    EXPECT_GE(looked, 8);
}

} // namespace

// The demo trip over a copy of the generated pack with every image and
// particle file in it damaged one way: once as an artist's folder in front of
// the good pack, so every picture comes from the pack, and once as the pack
// itself, so every picture is the stand-in. Buttons take their size from
// their pictures; with the manifest's sizes kept, the trip must play exactly
// as it does with good art, to the recycling level, every picture it takes
// having pixels to draw.
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/ImageSizes.h"
#include "engine/resources/Texture.h"
#include "support/DamagedFiles.h"
#include "tests/hosts/sim_played_script.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <tuple>

namespace chores::sim {
namespace {

namespace fs = std::filesystem;
using eng::test::Damage;

// What a picture taken now would draw: every sprite's image decoded, as
// the runner's renderer decodes them.
struct Drawn {
    int images = 0;              // sprites with an image of some size
    int noPixels = 0;            // of those, decoded to nothing to draw
    int standIns = 0;            // of those, drawn as the stand-in
    std::set<std::string> sizes; // "name WxH" of each
};

void collect(const eng::Node* node, Drawn& d) {
    if (const auto* s = dynamic_cast<const eng::Sprite*>(node); s && s->texture() && s->texture()->valid()) {
        const eng::Texture& t = *s->texture();
        ++d.images;
        t.pixels(); // the decode settles the pixel size
        const std::size_t want =
            static_cast<std::size_t>(t.pixelWidth()) * static_cast<std::size_t>(t.pixelHeight()) * 4;
        d.noPixels += t.pixels().empty() || t.pixels().size() != want;
        d.standIns += t.standIn();
        d.sizes.insert(t.name() + " " + std::to_string(t.size().width) + "x" +
                       std::to_string(t.size().height));
    }
    for (const eng::Node* c : node->children()) collect(c, d);
}

Drawn drawnNow() {
    Drawn d;
    if (const eng::Scene* s = eng::Engine::get().runningScene()) collect(s, d);
    return d;
}

using Trip = test::PlayedScript<Drawn>;

std::vector<std::tuple<std::uint64_t, std::string, std::string, bool>> timeline(const Trip& t) {
    std::vector<std::tuple<std::uint64_t, std::string, std::string, bool>> out;
    for (const test::PlayedEvent& e : t.events) out.emplace_back(e.frame, e.ev, e.what, e.loop);
    return out;
}

Trip playTrip(std::vector<std::string> args) {
    args.insert(args.end(), {"--seed", "1", CHORES_REPO_DIR "/scripts/sim/trip.script"});
    return test::playScript<Drawn>(args, drawnNow);
}

enum class Where { ArtFolder, Pack };

struct Row {
    eng::test::DamageRow damage;
    Where where;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.damage.name << (row.where == Where::ArtFolder ? " in a folder of art" : " in the pack");
}

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const Where where : {Where::ArtFolder, Where::Pack})
        for (const eng::test::DamageRow& d : eng::test::kDamages) out.push_back({d, where});
    return out;
}

class SimDamagedPackTest : public ::testing::TestWithParam<Row> {
  protected:
    static void SetUpTestSuite() { clean_ = new Trip(playTrip({})); }
    static void TearDownTestSuite() {
        delete clean_;
        clean_ = nullptr;
    }
    static const Trip& clean() { return *clean_; }

  private:
    static Trip* clean_;
};
Trip* SimDamagedPackTest::clean_ = nullptr;

TEST_P(SimDamagedPackTest, TheTripPlaysToTheRecyclingLevelAsWithGoodArt) {
    const Row row = GetParam();
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string copy = dir.path() + "/pack";
    fs::copy(CHORES_ASSET_PACK, copy, fs::copy_options::recursive);
    std::vector<std::string> damaged;
    for (const auto& entry : fs::directory_iterator(copy)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".plist") continue;
        eng::test::damageFile(entry.path().string(), row.damage.damage,
                              static_cast<std::uint32_t>(damaged.size()));
        damaged.push_back(entry.path().string());
    }
    ASSERT_GT(damaged.size(), 300u);

    ::testing::internal::CaptureStderr();
    const Trip trip = playTrip({row.where == Where::ArtFolder ? "--assets" : "--pack", copy});
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(trip.scenes(),
              (std::vector<std::string>{"HelloWorld", "LevelScreen", "MarketScene", "RecycleArea"}));
    EXPECT_EQ(timeline(trip), timeline(clean())) << "every touch landed where it did with good art";
    ASSERT_EQ(trip.shots.size(), clean().shots.size());
    for (std::size_t i = 0; i < trip.shots.size(); ++i) {
        SCOPED_TRACE(trip.shots[i].file);
        const Drawn& got = trip.shots[i].note;
        const Drawn& want = clean().shots[i].note;
        EXPECT_EQ(got.images, want.images);
        EXPECT_EQ(got.sizes, want.sizes) << "every image at its manifest size";
        EXPECT_EQ(got.noPixels, 0);
        if (row.where == Where::ArtFolder) {
            EXPECT_EQ(got.standIns, 0) << "the pack's pictures stand in";
        } else if (row.damage.damage != Damage::BitFlipped) {
            EXPECT_EQ(got.standIns, got.images);
        }
    }

    // Each damaged file is said once at most, naming the file; only bit
    // flips may leave a file that still reads.
    std::map<std::string, int> said;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string lead : {"[assets] warning: image \"", "[assets] warning: particle file \""}) {
            if (line.rfind(lead, 0) != 0) continue;
            const std::size_t end = line.find('"', lead.size());
            if (end != std::string::npos) ++said[line.substr(lead.size(), end - lead.size())];
        }
    }
    for (const auto& [file, times] : said) EXPECT_EQ(times, 1) << file;
    if (row.damage.damage != Damage::BitFlipped) {
        EXPECT_GT(said.size(), 100u) << err.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, SimDamagedPackTest, ::testing::ValuesIn(rows()), [](const auto& info) {
    return std::string(info.param.where == Where::ArtFolder ? "InArt_" : "InPack_") + info.param.damage.name;
});

// The hosts read the image sizes from the manifest the pack carries.
TEST(SimPackManifest, ThePackCarriesTheManifestWithEveryImagesSize) {
    EXPECT_EQ(eng::test::fileBytes(std::string(CHORES_ASSET_PACK) + "/" + eng::ImageSizes::kPackFile),
              eng::test::fileBytes(CHORES_ASSET_MANIFEST));
    const eng::ImageSizes sizes = eng::ImageSizes::inPack(CHORES_ASSET_PACK);
    int images = 0;
    std::istringstream manifest(eng::test::fileBytes(CHORES_ASSET_MANIFEST));
    for (std::string rowText; std::getline(manifest, rowText);) {
        std::istringstream cols(rowText);
        std::string name, kind, size;
        if (!std::getline(cols, name, '\t') || !std::getline(cols, kind, '\t') || kind != "image") continue;
        std::getline(cols, size, '\t');
        ++images;
        const eng::PixelSize* got = sizes.find(name);
        ASSERT_NE(got, nullptr) << name;
        EXPECT_EQ(std::to_string(got->width) + "x" + std::to_string(got->height), size) << name;
    }
    EXPECT_GT(images, 300);
    EXPECT_EQ(sizes.count(), static_cast<std::size_t>(images));
}

} // namespace
} // namespace chores::sim

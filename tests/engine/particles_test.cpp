#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/ParticleDefinition.h"
#include "engine/resources/Plist.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureCache.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

// A particle file around `body` (a run of <key>/<value> pairs).
std::string particleFile(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// One particle at the emitter's origin, then nothing: 60 a second for one frame.
const std::string kSingleShot = "<key>maxParticles</key><integer>120</integer>"
                                "<key>particleLifespan</key><real>2</real>"
                                "<key>duration</key><real>0.0167</real>";

TEST(PlistTest, ReadsEveryValueKind) {
    const Plist p = Plist::parse("<plist><dict>"
                                 "<key>name</key><string>star</string>"
                                 "<key>size</key><real>-2.5</real>"
                                 "<key>count</key><integer> 12 </integer>"
                                 "<key>on</key><true/><key>off</key><false/>"
                                 "<key>list</key><array><integer>1</integer><dict/></array>"
                                 "</dict></plist>");
    ASSERT_EQ(p.type(), Plist::Type::Dict);
    EXPECT_EQ(p.entries().size(), 6u);
    EXPECT_EQ(p.find("name")->string(), "star");
    EXPECT_EQ(p.find("size")->number(), -2.5);
    EXPECT_EQ(p.find("count")->type(), Plist::Type::Integer);
    EXPECT_EQ(p.find("count")->number(), 12.0);
    EXPECT_EQ(p.find("on")->number(), 1.0);
    EXPECT_EQ(p.find("off")->type(), Plist::Type::Bool);
    EXPECT_EQ(p.find("off")->number(), 0.0);
    ASSERT_EQ(p.find("list")->items().size(), 2u);
    EXPECT_EQ(p.find("list")->items()[1].type(), Plist::Type::Dict);
    EXPECT_EQ(p.find("missing"), nullptr);
    // Numbers only read from number kinds; a string is not one.
    EXPECT_EQ(p.find("name")->number(7.0), 7.0);
}

TEST(PlistTest, MalformedInputIsEmpty) {
    std::string deep;
    for (int i = 0; i < Plist::kMaxDepth + 2; ++i) deep += "<array>";
    for (int i = 0; i < Plist::kMaxDepth + 2; ++i) deep += "</array>";
    const std::vector<std::string> cases = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><real>1</real>",                   // cut short
        "<plist><dict><key>a</key></dict></plist>",                  // key without value
        "<plist><dict><real>1</real></dict></plist>",                // value without key
        "<plist><dict><key>a</key><key>b</key></dict></plist>",      // key as a value
        "<plist><dict><key>a</key><real>1.5x</real></dict></plist>", // not a number
        "<plist><dict><key>a</key><real>nan</real></dict></plist>",
        "<plist><dict><key>a</key><integer>1.5</integer></dict></plist>",
        "<plist><dict><key>a</key><integer></integer></dict></plist>",
        "<plist><widget/></plist>",                        // unknown kind
        "<plist><dict/><dict/></plist>",                   // two top values
        "<plist></plist>",                                 // no value
        "<plist>" + deep + "</plist>",                     // deeper than we follow
        std::string("<plist><dict>\0</dict></plist>", 29), // a NUL in the text
    };
    for (const std::string& text : cases) EXPECT_TRUE(Plist::parse(text).isNone()) << text;
}

class ParticlesTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        engine->runWithScene(scene);
        run(1);
    }
    ParticleSystem* added(ParticleSystem* p) {
        scene->addChild(p);
        return p;
    }
    ParticleSystem* addedFromText(const std::string& body) {
        return added(ParticleSystem::createWithDefinition(
            std::make_shared<const ParticleDefinition>(ParticleDefinition::parse(particleFile(body)))));
    }
    Scene* scene = nullptr;
};

TEST_F(ParticlesTest, ReadsTheFileAndSharesOneParse) {
    const auto def = ParticleDefinition::load("particle_burst.plist");
    EXPECT_EQ(def->maxParticles, 60);
    EXPECT_FLOAT_EQ(def->duration, 0.1f);
    EXPECT_FLOAT_EQ(def->gravity.y, -600.f);
    EXPECT_FLOAT_EQ(def->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(def->finishColor.g, 0.f); // not in the file
    EXPECT_EQ(def->textureFileName, "particle_red4.png");
    EXPECT_DOUBLE_EQ(def->emissionRate(), 120.0);

    auto* a = ParticleSystem::create("particle_burst.plist");
    auto* b = ParticleSystem::create("particle_burst.plist");
    EXPECT_EQ(&a->definition(), def.get());
    EXPECT_EQ(&b->definition(), def.get());
    EXPECT_EQ(a->capacity(), 60u);
    EXPECT_EQ(a->texture(), engine->textures().get("particle_red4.png"));
}

TEST_F(ParticlesTest, BurstEmitsItsCountThenEmpties) {
    ParticleSystem* p = added(ParticleSystem::create("particle_burst.plist"));
    EXPECT_STREQ(p->kind(), "particle");
    // 120 a second for 0.1 s: two a frame for six frames.
    for (int frame = 1; frame <= 6; ++frame) {
        EXPECT_TRUE(p->isActive()) << frame;
        run(1);
        EXPECT_EQ(p->particleCount(), static_cast<std::size_t>(2 * frame)) << frame;
    }
    EXPECT_FALSE(p->isActive());
    run(20);
    EXPECT_EQ(p->particleCount(), 12u);
    // Lives of 0.5 s: the last pair, born in frame 6, is gone in frame 36.
    run(35 - 26);
    EXPECT_EQ(p->particleCount(), 2u);
    run(1);
    EXPECT_EQ(p->particleCount(), 0u);
    run(30);
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticlesTest, ParticlesChangeLinearlyOverTheirLife) {
    ParticleSystem* p = added(ParticleSystem::create("particle_burst.plist"));
    run(1);
    ASSERT_EQ(p->particleCount(), 2u);
    const ParticleSystem::Particle& born = p->particles()[0];
    EXPECT_FLOAT_EQ(born.size, 8.f);
    EXPECT_FLOAT_EQ(born.color.a, 1.f);
    EXPECT_FLOAT_EQ(born.color.g, 0.5f);
    run(14); // the first pair is 14 frames into its 30
    // Order is unspecified: find the oldest by its size, which only shrinks.
    const auto oldest = *std::min_element(p->particles().begin(), p->particles().end(),
                                          [](const auto& a, const auto& b) { return a.size < b.size; });
    const float t = 14.f / 30.f;
    EXPECT_NEAR(oldest.size, 8.f - 6.f * t, 1e-3f);
    EXPECT_NEAR(oldest.color.a, 1.f - t, 1e-3f);
    EXPECT_NEAR(oldest.color.g, 0.5f - 0.5f * t, 1e-3f);
    EXPECT_NEAR(oldest.color.r, 1.f, 1e-6f);
}

TEST_F(ParticlesTest, GravityModeMotion) {
    struct Case {
        const char* name;
        std::string keys;
        Vec2 low, high; // where the one particle is after 0.5 s
    };
    const std::array<Case, 5> cases = {{
        // y = -g t^2 / 2 = -75 (the frame steps land a little beyond it).
        {"gravity pulls down", "<key>gravityy</key><real>-600</real>", {-0.01f, -79.f}, {0.01f, -74.f}},
        {"speed along the angle",
         "<key>angle</key><real>90</real><key>speed</key><real>100</real>",
         {-0.01f, 49.f},
         {0.01f, 51.f}},
        {"speed along angle 0", "<key>speed</key><real>100</real>", {49.f, -0.01f}, {51.f, 0.01f}},
        // 10 t + 100 t^2 / 2 = 17.5 outward, along the first push.
        {"radial pushes out",
         "<key>speed</key><real>10</real><key>radialAcceleration</key><real>100</real>",
         {16.f, -0.01f},
         {19.f, 0.01f}},
        // Turning anticlockwise off the +x axis.
        {"tangential turns",
         "<key>speed</key><real>10</real><key>tangentialAcceleration</key><real>100</real>",
         {-4.f, 6.f},
         {2.f, 11.f}},
    }};
    for (const Case& c : cases) {
        ParticleSystem* p = addedFromText(kSingleShot + c.keys);
        p->setPosition(300.f, 200.f); // particles are reported relative to the node
        run(1 + 30);
        ASSERT_EQ(p->particleCount(), 1u) << c.name;
        const Vec2 at = p->particles()[0].position;
        EXPECT_GE(at.x, c.low.x) << c.name;
        EXPECT_LE(at.x, c.high.x) << c.name;
        EXPECT_GE(at.y, c.low.y) << c.name;
        EXPECT_LE(at.y, c.high.y) << c.name;
        p->removeFromParent();
    }
}

TEST_F(ParticlesTest, RotationFollowsDirectionWhenAsked) {
    ParticleSystem* p =
        addedFromText(kSingleShot + "<key>angle</key><real>90</real><key>speed</key><real>100</real>"
                                    "<key>gravityx</key><real>200</real><key>rotationIsDir</key><true/>");
    run(1);
    ASSERT_EQ(p->particleCount(), 1u);
    EXPECT_NEAR(p->particles()[0].rotation, -90.f, 1e-3f); // up, in clockwise degrees
    run(60);
    // Pushed right by gravity: heading turns clockwise towards +x.
    const float r = p->particles()[0].rotation;
    EXPECT_GT(r, -90.f);
    EXPECT_LT(r, 0.f);
}

TEST_F(ParticlesTest, RadiusModeSpiralsInToMinRadius) {
    ParticleSystem* p = added(ParticleSystem::create("particle_orbit.plist"));
    run(1);
    EXPECT_EQ(p->particleCount(), 0u); // 30 a second: one every other frame
    run(1);
    ASSERT_EQ(p->particleCount(), 1u);
    // Angle 0 puts the newborn at origin - (cos 0, sin 0) * maxRadius.
    EXPECT_NEAR(p->particles()[0].position.x, -100.f, 1e-3f);
    EXPECT_NEAR(p->particles()[0].position.y, 0.f, 1e-3f);
    float closest = 1e9f;
    float previousFirst = 100.f;
    Vec2 lastFirst = p->particles()[0].position;
    for (int frame = 0; frame < 90 && p->particleCount() > 0; ++frame) {
        run(1);
        for (const auto& q : p->particles()) {
            const float r = q.position.length();
            EXPECT_GE(r, 10.f - 1e-3f);
            EXPECT_LE(r, 100.f + 1e-3f);
            closest = std::min(closest, r);
        }
        if (p->particleCount() > 0) {
            const float r = p->particles()[0].position.length();
            // The first slot holds the oldest until it dies.
            if (frame < 55) {
                EXPECT_LT(r, previousFirst) << frame;
                // In by 1.5 points and round by at most 2.6 a frame: no jumps.
                EXPECT_LT((p->particles()[0].position - lastFirst).length(), 3.5f) << frame;
            }
            previousFirst = r;
            lastFirst = p->particles()[0].position;
        }
    }
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_LT(closest, 12.f); // within one frame of the end of a 1 s life
}

TEST_F(ParticlesTest, PoolNeverGrowsPastMaxParticles) {
    // Lives up to 1.5 s at 10 a second would need 15 slots; the pool has 10.
    ParticleSystem* p = addedFromText("<key>maxParticles</key><integer>10</integer>"
                                      "<key>particleLifespan</key><real>1</real>"
                                      "<key>particleLifespanVariance</key><real>0.5</real>"
                                      "<key>duration</key><real>-1</real>");
    std::size_t most = 0;
    for (int i = 0; i < 240; ++i) {
        run(1);
        most = std::max(most, p->particleCount());
    }
    EXPECT_EQ(most, 10u);
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticlesTest, BlendFactorsChooseAdditive) {
    struct Case {
        int source, destination;
        bool additive;
    };
    const std::array<Case, 7> cases = {{
        {1, 1, true},
        {770, 1, true},
        {770, 771, false},
        {1, 771, false},
        {771, 1, false},
        {0, 0, false}, // keys missing
        {1, 0, false},
    }};
    for (const Case& c : cases) {
        ParticleSystem* p = ParticleSystem::createWithDefinition(
            std::make_shared<const ParticleDefinition>(ParticleDefinition::parse(
                particleFile("<key>blendFuncSource</key><integer>" + std::to_string(c.source) +
                             "</integer><key>blendFuncDestination</key><integer>" +
                             std::to_string(c.destination) + "</integer>"))));
        EXPECT_EQ(p->additive(), c.additive) << c.source << "/" << c.destination;
    }
    EXPECT_TRUE(ParticleSystem::create("particle_burst.plist")->additive());
    EXPECT_FALSE(ParticleSystem::create("particle_orbit.plist")->additive());
}

TEST_F(ParticlesTest, EmbeddedImageWinsOverTheFileName) {
    ParticleSystem* p = ParticleSystem::create("particle_embedded.plist");
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->texture()->pixelWidth(), 2);
    EXPECT_EQ(p->texture()->pixelHeight(), 2);
    const std::vector<std::uint8_t>& px = p->texture()->pixels();
    ASSERT_EQ(px.size(), 16u);
    EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{0, 0, 255, 255}));
    // A second emitter of the same file shares the texture.
    EXPECT_EQ(ParticleSystem::create("particle_embedded.plist")->texture(), p->texture());
}

TEST_F(ParticlesTest, UnreadableEmbeddedImageFallsBackToTheFile) {
    const std::vector<std::string> data = {
        "&&& not base64 &&&",
        "SGVsbG8sIHdvcmxkIQ==",             // base64 of text, neither gzip nor PNG
        "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0", // gzip cut short
        "",
    };
    Texture* file = engine->textures().get("particle_red4.png");
    for (const std::string& d : data) {
        auto def =
            ParticleDefinition::parse(particleFile("<key>textureFileName</key><string>particle_red4.png</"
                                                   "string><key>textureImageData</key><string>" +
                                                   d + "</string>"));
        EXPECT_TRUE(def.imageRgba.empty()) << d;
        EXPECT_EQ(def.texture(engine->textures()), file) << d;
    }
}

TEST_F(ParticlesTest, MissingOrMalformedFileIsAnEmptyEmitter) {
    for (const char* name : {"particle_no_such_file.plist", "particle_malformed.plist", "particle_red4.png",
                             "../fixtures/particle_burst.plist"}) {
        ParticleSystem* p = added(ParticleSystem::create(name));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->isActive()) << name;
        EXPECT_EQ(p->capacity(), 0u) << name;
        EXPECT_EQ(p->texture(), nullptr) << name;
        p->resetSystem();
        run(30);
        EXPECT_EQ(p->particleCount(), 0u) << name;
        EXPECT_FALSE(p->isActive()) << name;
    }
}

// A particle file in a folder of art that cannot be read gives way to the
// next root's (the generated pack's), said once with its reason; damaged
// everywhere, it is an empty emitter, said for every file.
TEST_F(ParticlesTest, ADamagedFileGivesWayToTheNextRootsAndIsSaidOnce) {
    const std::string good = test::fileBytes(std::string(CHORES_TEST_FIXTURES) + "/particle_burst.plist");
    const int wantParticles = ParticleDefinition::parse(good).maxParticles;
    ASSERT_GT(wantParticles, 0);
    for (const test::DamageRow& row : test::kDamages) {
        SCOPED_TRACE(row.name);
        test::TempDir tmp;
        ASSERT_FALSE(tmp.path().empty());
        const std::string art = tmp.write("art/particle_burst.plist", good);
        const std::string pack = tmp.write("pack/particle_burst.plist", good);
        test::damageFile(art, row.damage, 3);
        engine->assets().setRoots({tmp / "art", tmp / "pack"});
        resetVerboseOnce();
        ::testing::internal::CaptureStderr();
        const auto fromPack = ParticleDefinition::load("particle_burst.plist");
        ParticleDefinition::load("particle_burst.plist");
        test::damageFile(pack, row.damage, 4);
        engine->assets().setRoots({tmp / "pack"}); // another set of roots: read afresh
        const auto none = ParticleDefinition::load("particle_burst.plist");
        const std::string err = ::testing::internal::GetCapturedStderr();
        resetVerboseOnce();

        if (row.damage == test::Damage::BitFlipped) {
            // Flips may land in a string and leave a file that still reads;
            // it is said exactly when it does not.
            const bool reads = Plist::parse(test::fileBytes(art)).type() == Plist::Type::Dict;
            EXPECT_EQ(reads, err.find("\"" + art + "\"") == std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(fromPack->maxParticles, wantParticles);
        EXPECT_TRUE(none->empty());
        const std::string artLine = "particle file \"" + art + "\" ";
        const std::size_t first = err.find(artLine);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(artLine, first + 1), std::string::npos) << "said once\n" << err;
        EXPECT_NE(err.find("using \"" + pack + "\" instead"), std::string::npos) << err;
        EXPECT_NE(err.find("particle file \"" + pack + "\" "), std::string::npos) << err;
        EXPECT_NE(err.find("the effect shows nothing"), std::string::npos) << err;
        if (row.damage == test::Damage::HugeFile) {
            EXPECT_NE(err.find("over the limit of 32 MiB"), std::string::npos) << err;
        }
    }
}

TEST(PlistTest, DocumentsOverTheLimitAreRefusedUnparsed) {
    const std::string doc = "<plist><string>x</string></plist>";
    std::string padded = doc + std::string(Plist::kMaxBytes - doc.size(), ' ');
    EXPECT_EQ(Plist::parse(padded).string(), "x");
    padded.push_back(' ');
    EXPECT_TRUE(Plist::parse(padded).isNone());
}

TEST_F(ParticlesTest, PausedEngineFreezesTheEmitter) {
    ParticleSystem* p =
        addedFromText("<key>maxParticles</key><integer>60</integer>"
                      "<key>particleLifespan</key><real>1</real>"
                      "<key>duration</key><real>-1</real><key>gravityy</key><real>-100</real>");
    run(3);
    ASSERT_EQ(p->particleCount(), 3u);
    const Vec2 before = p->particles()[0].position;
    engine->pause();
    run(30);
    EXPECT_EQ(p->particleCount(), 3u);
    EXPECT_EQ(p->particles()[0].position, before);
    engine->resume();
    run(1);
    EXPECT_EQ(p->particleCount(), 4u);
    EXPECT_LT(p->particles()[0].position.y, before.y);
}

TEST_F(ParticlesTest, StopAndResetAndDuration) {
    ParticleSystem* p = added(ParticleSystem::create("particle_burst.plist"));
    p->setDuration(-1.f);
    run(30);
    EXPECT_TRUE(p->isActive()); // would have stopped at 0.1 s
    EXPECT_EQ(p->particleCount(), 60u);
    p->stopSystem();
    run(1);
    EXPECT_FALSE(p->isActive());
    EXPECT_LT(p->particleCount(), 60u); // dying, none born
    p->resetSystem();
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(p->isActive());
    run(1);
    EXPECT_EQ(p->particleCount(), 2u);
}

TEST_F(ParticlesTest, AutoRemoveLeavesTheParentWhenDone) {
    Node* holder = Node::create();
    scene->addChild(holder);
    ParticleSystem* p = ParticleSystem::create("particle_burst.plist");
    p->setAutoRemoveOnFinish(true);
    holder->addChild(p);
    run(20); // stopped emitting, particles still alive
    EXPECT_EQ(holder->childCount(), 1u);
    // The last particles die 0.5 s after the last emission at frame 6.
    run(36 - 20);
    EXPECT_EQ(holder->childCount(), 0u);
    run(2); // released at the end of its frame; nothing touches it after
    EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(ParticlesTest, EffectsNeverDrawFromTheGameRandom) {
    added(ParticleSystem::create("particle_orbit.plist"));
    addedFromText(kSingleShot + "<key>angleVariance</key><real>180</real><key>speed</key><real>50</real>");
    run(30);
    Random fresh(1); // the fixture seeds the engine with 1
    EXPECT_EQ(engine->random().next(), fresh.next());
}

} // namespace
} // namespace eng

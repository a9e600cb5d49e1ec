// Our particle files read back through the engine's own particle reader
// with the character each recipe promises.
#include "engine/resources/ParticleDefinition.h"
#include "tools/assets/ParticleRecipe.h"

#include <gtest/gtest.h>

namespace {

// The first look value is the recipe and the second the texture, so a swap here would ask for a
// recipe named after a picture.
tools::AssetEntry entry(const std::string& recipe, const std::string& texture, const std::string& colour) {
    tools::AssetEntry e;
    e.name = "x.plist";
    e.kind = tools::AssetKind::Particle;
    e.look = {recipe, texture};
    e.colour = colour;
    return e;
}

TEST(ParticleRecipe, EachRecipeReadsBackWithItsCharacter) {
    struct Case {
        const char* recipe;
        bool forever;  // duration -1
        bool additive; // glowing stars add up; juice and dust cover
        bool radius;   // circling instead of flying
        bool falls;    // gravity pulls down
    };
    // The flags follow the field order of Case. "burst", for instance, ends, adds up, flies and
    // falls, while "orbit" runs forever, adds up, circles and does not fall.
    const Case cases[] = {
        {"burst", false, true, false, true}, {"sparkle", true, true, false, false},
        {"fall", true, false, false, true},  {"orbit", true, true, true, false},
        {"pop", false, true, false, true},   {"juice", false, false, false, true},
        {"dust", true, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tools::ParticleRecipe::knows(c.recipe)) << c.recipe;
        // "#ff8000" has a different value in each channel (255, 128, 0), so swapped channels would
        // show up in the colour checks below.
        const std::string xml = tools::ParticleRecipe::build(entry(c.recipe, "pack_star.png", "#ff8000"));
        const eng::ParticleDefinition d = eng::ParticleDefinition::parse(xml);
        EXPECT_FALSE(d.empty()) << c.recipe;
        EXPECT_EQ(d.textureFileName, "pack_star.png") << c.recipe;
        // Both sides are booleans, so a recipe that wrongly runs forever fails just as one that
        // wrongly stops.
        EXPECT_EQ(d.duration < 0, c.forever) << c.recipe;
        if (!c.forever) {
            // Duration times rate is the number of particles in one run. Endless recipes are left
            // out because their negative duration would make the product negative.
            EXPECT_GT(d.duration * d.emissionRate(), 20) << c.recipe << ": a burst of a handful is no burst";
        }
        EXPECT_EQ(d.additive(), c.additive) << c.recipe;
        EXPECT_EQ(d.radiusMode(), c.radius) << c.recipe;
        EXPECT_EQ(d.gravity.y < 0, c.falls) << c.recipe;
        EXPECT_NEAR(d.startColor.r, 1.0, 1e-3) << c.recipe; // the row's colour
        EXPECT_NEAR(d.startColor.g, 128 / 255.0, 1e-3) << c.recipe;
        EXPECT_NEAR(d.startColor.b, 0.0, 1e-3) << c.recipe;
        EXPECT_LT(d.finishColor.a, d.startColor.a) << c.recipe << ": particles fade out";
    }
}

TEST(ParticleRecipe, UnknownRecipeBuildsNothing) {
    EXPECT_FALSE(tools::ParticleRecipe::knows("fireworks"));
    EXPECT_EQ(tools::ParticleRecipe::build(entry("fireworks", "a.png", "#ffffff")), "");
}

TEST(ParticleRecipe, TextureNameIsEscaped) {
    // Left raw, the < and & would break the XML, so the name survives only if the builder escapes
    // what the reader turns back.
    const std::string xml = tools::ParticleRecipe::build(entry("pop", "a<&>b.png", "#ffffff"));
    EXPECT_EQ(eng::ParticleDefinition::parse(xml).textureFileName, "a<&>b.png");
}

} // namespace

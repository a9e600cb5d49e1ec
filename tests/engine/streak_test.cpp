/*
 * Drives a streak node through scripted positions, one engine frame at a time, and checks the
 * points it lays down. A test moves the node first and then runs a frame, because points are taken
 * and aged during frames, not in setPosition. Distance from the last point decides whether a new
 * one is added, and the fade time, 30 frames for half a second, decides when it goes.
 */
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/Texture.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace eng {
namespace {

class StreakTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* scene = Scene::create();
        engine->runWithScene(scene);
        run(1);
        // Offset, so a point in world space would differ from one in the
        // streak's parent's space.
        holder = Node::create();
        holder->setPosition(50.f, 60.f);
        scene->addChild(holder);
    }
    MotionStreak* added(float fade, float minSegment) {
        auto* s = MotionStreak::create(fade, minSegment, 8.f, Color3B{10, 20, 30}, "particle_red4.png");
        // Placed before it joins the tree, so the first point is (100, 100). In world space that
        // would be (150, 160), which the position checks would reject.
        s->setPosition(100.f, 100.f);
        holder->addChild(s);
        return s;
    }
    Node* holder = nullptr;
};

TEST_F(StreakTest, AddsAPointOnlyPastTheMinimumSegment) {
    MotionStreak* s = added(1.f, 10.f);
    EXPECT_STREQ(s->kind(), "streak");
    EXPECT_EQ(s->texture()->name(), "particle_red4.png");
    EXPECT_EQ(s->color(), (Color3B{10, 20, 30}));
    run(1);
    ASSERT_EQ(s->points().size(), 1u);
    EXPECT_EQ(s->points()[0].position, (Vec2{100.f, 100.f}));

    struct Step {
        Vec2 to;
        bool adds;
    };
    const std::array<Step, 6> steps = {{
        {{105.f, 100.f}, false}, // 5 from the last point
        {{110.f, 100.f}, true},  // exactly 10
        {{110.f, 100.f}, false}, // standing still
        {{115.f, 106.f}, false}, // 7.8
        {{110.f, 90.f}, true},   // 10 straight down from (110, 100)
        {{100.f, 90.f}, true},
    }};
    // Counts the point laid before the loop. Refused steps leave the reference point alone: (115,
    // 106) is measured from (110, 100), not from the node's previous stop.
    std::size_t expected = 1;
    for (const Step& st : steps) {
        s->setPosition(st.to);
        run(1);
        if (st.adds) ++expected;
        ASSERT_EQ(s->points().size(), expected) << st.to.x << "," << st.to.y;
        if (st.adds) {
            EXPECT_EQ(s->points().back().position, st.to);
        }
    }
}

TEST_F(StreakTest, PointsFadeOutOverTheFadeTime) {
    MotionStreak* s = added(0.5f, 5.f);
    run(1); // the first point, 30 frames to live
    run(15);
    ASSERT_EQ(s->points().size(), 1u);
    EXPECT_NEAR(s->points()[0].alpha, 0.5f, 1e-4f);
    s->setPosition(120.f, 100.f);
    run(1);
    ASSERT_EQ(s->points().size(), 2u);
    EXPECT_FLOAT_EQ(s->points()[1].alpha, 1.f);
    EXPECT_LT(s->points()[0].alpha, 0.5f);
    // This makes the first point 29 frames old, with about 1/30 of its alpha left.
    run(13);
    EXPECT_EQ(s->points().size(), 2u);
    EXPECT_GT(s->points()[0].alpha, 0.f);
    run(1); // the first point is 30 frames old
    ASSERT_EQ(s->points().size(), 1u);
    EXPECT_EQ(s->points()[0].position, (Vec2{120.f, 100.f}));
    // The second point is already 14 frames old here, so 16 more complete its 30.
    run(16);
    EXPECT_TRUE(s->points().empty());
    // The last position has to outlive its point, or an empty list would start a new ribbon under
    // a resting node.
    run(60); // standing still brings no new point
    EXPECT_TRUE(s->points().empty());
}

TEST_F(StreakTest, MovingEveryFrameKeepsOnlyTheFadeWindow) {
    MotionStreak* s = added(0.5f, 1.f);
    for (int i = 0; i < 120; ++i) {
        s->setPosition(100.f + 3.f * static_cast<float>(i), 100.f);
        run(1);
        EXPECT_LE(s->points().size(), s->capacity());
    }
    // One point a frame, each living 30 frames.
    EXPECT_EQ(s->points().size(), 30u);
    EXPECT_EQ(s->points().back().position, (Vec2{100.f + 3.f * 119.f, 100.f}));
    for (const auto& p : s->points()) EXPECT_GT(p.alpha, 0.f);
}

TEST_F(StreakTest, ResetStartsANewRibbonWhereTheNodeIs) {
    MotionStreak* s = added(1.f, 10.f);
    run(1);
    // A step of 50 clears the minimum of 10, giving the reset two points to drop.
    s->setPosition(150.f, 100.f);
    run(1);
    ASSERT_EQ(s->points().size(), 2u);
    s->reset();
    EXPECT_TRUE(s->points().empty());
    s->setPosition(152.f, 100.f); // closer than the minimum to the old last point
    run(1);
    ASSERT_EQ(s->points().size(), 1u);
    EXPECT_EQ(s->points()[0].position, (Vec2{152.f, 100.f}));
}

TEST_F(StreakTest, NoFadeTimeShowsNothing) {
    for (float fade : {0.f, -1.f}) {
        MotionStreak* s = added(fade, 1.f);
        for (int i = 0; i < 5; ++i) {
            // Each step of 10 is well past the minimum of 1, so only the fade time can keep the
            // list empty.
            s->setPosition(100.f + 10.f * static_cast<float>(i), 100.f);
            run(1);
        }
        EXPECT_TRUE(s->points().empty()) << fade;
    }
}

} // namespace
} // namespace eng

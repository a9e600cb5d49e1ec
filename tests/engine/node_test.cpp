// Scene graph: ownership, deferred release, z-order and arrival order,
// transforms and boxes, scene replacement.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "support/EngineFixture.h"

#include <vector>

namespace eng::test {
namespace {

// Counts live instances so tests can see exactly when a node is freed.
class Probe : public Node {
  public:
    // The autorelease gives the creating reference to the frame's end, so a probe that no parent
    // has taken by then is freed.
    static Probe* create(int* live) {
        auto* p = new Probe(live);
        p->autorelease();
        return p;
    }
    // Writes through a pointer to a local of the test, so the probe has to be freed before the
    // test body returns. Each test here sees its count reach 0 first.
    ~Probe() override { --*live_; }
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    // Counts before the base class leaves the scene, the mirror of onEnter(), which lets the base
    // class enter first.
    void onExit() override {
        ++exited;
        Node::onExit();
    }
    int entered = 0;
    int exited = 0;

  private:
    explicit Probe(int* live) : live_(live) { ++*live_; }
    int* live_;
};

using NodeTest = EngineFixture;

TEST_F(NodeTest, NodeNeverAddedIsReleasedAtEndOfFrame) {
    int live = 0;
    Probe::create(&live);
    EXPECT_EQ(live, 1);
    run(1);
    EXPECT_EQ(live, 0);
}

TEST_F(NodeTest, ParentOwnsChildrenUntilRemoved) {
    int live = 0;
    auto* scene = Scene::create();
    engine->runWithScene(scene);
    Probe* p = Probe::create(&live);
    scene->addChild(p);
    // Two frames, so the autoreleased reference from create() is gone and the parent's alone keeps
    // the probe alive. The second frame also shows that onEnter() does not run again.
    run(2);
    ASSERT_EQ(live, 1);
    EXPECT_EQ(p->entered, 1);
    scene->removeChild(p);
    // No frame is run in between: the parent held the last reference, so removal frees the probe
    // at once and p must not be used from here on.
    EXPECT_EQ(live, 0);
}

TEST_F(NodeTest, EqualZDrawsInArrivalOrderAndReorderMovesToEnd) {
    auto* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    // Lower z comes first, so b (0) leads although it was added second. a and c share z 1 and keep
    // the order in which they were added.
    EXPECT_EQ(root->children(), (std::vector<Node*>{b, a, c}));
    root->reorderChild(a, 1); // same z, new arrival: now after c
    EXPECT_EQ(root->children(), (std::vector<Node*>{b, c, a}));
    root->reorderChild(b, 5);
    EXPECT_EQ(root->children(), (std::vector<Node*>{c, a, b}));
    a->setZOrder(-1); // through the parent
    EXPECT_EQ(root->children(), (std::vector<Node*>{a, c, b}));
}

TEST_F(NodeTest, ChildByTagAndRemoveByTag) {
    auto* root = Node::create();
    Node* a = Node::create();
    root->addChild(a, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByTag(Node::kInvalidTag), nullptr);
    root->removeChildByTag(7);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(NodeTest, TransformsWithAnchorScaleAndRotation) {
    auto* scene = Scene::create();
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    scene->addChild(parent);
    auto* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // Child's centre sits at its position in the parent: world = 100 + 2*10.
    const Vec2 centre = child->convertToWorldSpace({5, 10});
    // y works the same way: 50 + 2 * 10 = 70.
    EXPECT_FLOAT_EQ(centre.x, 120.f);
    EXPECT_FLOAT_EQ(centre.y, 70.f);
    const Vec2 back = child->convertToNodeSpace({120, 70});
    EXPECT_NEAR(back.x, 5.f, 1e-4);
    EXPECT_NEAR(back.y, 10.f, 1e-4);

    // The box is in the parent's space. The anchor is at (5, 10) in the child, so the origin is
    // (10 - 5, 10 - 10) = (5, 0). In the world that becomes (100 + 2 * 5, 50 + 2 * 0), with the
    // size doubled.
    EXPECT_EQ(child->boundingBox(), Rect(5, 0, 10, 20));
    EXPECT_EQ(child->worldBoundingBox(), Rect(110, 50, 20, 40));

    child->setRotation(90); // clockwise: the 10x20 box lies on its side
    const Rect bb = child->boundingBox();
    // The turn is about the anchor, which stays at (10, 10) in the parent. Half sizes 5 and 10
    // swap, which puts the origin at (10 - 10, 10 - 5) = (0, 5). The tolerance is there because
    // the sine and cosine of 90 degrees are not exact in floats.
    EXPECT_NEAR(bb.size.width, 20.f, 1e-4);
    EXPECT_NEAR(bb.size.height, 10.f, 1e-4);
    EXPECT_NEAR(bb.origin.x, 0.f, 1e-4);
    EXPECT_NEAR(bb.origin.y, 5.f, 1e-4);
    // A point right of the centre in node space goes down in the parent.
    const Vec2 p = child->nodeToParentTransform().apply({10, 10});
    EXPECT_NEAR(p.x, 10.f, 1e-4);
    EXPECT_NEAR(p.y, 5.f, 1e-4);
}

// The transform is kept between changes: every change that moves a node
// must show in the next one read, exactly as a node set up afresh gives it.
TEST_F(NodeTest, KeptTransformFollowsEveryChange) {
    // Uneven scale, an oblong size, an off-centre anchor and a rotation leave no property at a
    // value that would hide a change to another one.
    auto setUp = [](Node* n) {
        n->setContentSize({40, 30});
        n->setAnchorPoint({0.25f, 0.75f});
        n->setPosition(12, 34);
        n->setScale(1.5f, 0.5f);
        n->setRotation(30);
    };
    struct Case {
        const char* name;
        void (*change)(Node*);
    };
    const Case cases[] = {
        {"position", [](Node* n) { n->setPosition(-7, 9); }},
        {"anchor",
         [](Node* n) {
             n->setAnchorPoint({1, 0});
         }},
        {"ignore anchor", [](Node* n) { n->setIgnoreAnchorForPosition(true); }},
        {"scale", [](Node* n) { n->setScale(3); }},
        {"scale x and y", [](Node* n) { n->setScale(2, 4); }},
        {"scale x", [](Node* n) { n->setScaleX(-1); }},
        {"scale y", [](Node* n) { n->setScaleY(2); }},
        {"rotation", [](Node* n) { n->setRotation(-45); }},
        {"content size",
         [](Node* n) {
             n->setContentSize({8, 80});
         }},
    };
    // A vector of the six numbers can be compared as a whole, and gtest prints it when a check
    // fails.
    auto fields = [](const AffineTransform& t) { return std::vector<float>{t.a, t.b, t.c, t.d, t.tx, t.ty}; };
    for (const Case& c : cases) {
        auto* kept = Node::create();
        setUp(kept);
        // This read makes the node work out its transform before the change. Without it nothing
        // would be kept yet, and a setter that forgot to mark the transform as outdated would
        // still pass.
        const AffineTransform before = kept->nodeToParentTransform();
        c.change(kept);
        auto* fresh = Node::create();
        setUp(fresh);
        c.change(fresh);
        const AffineTransform expected = fresh->nodeToParentTransform();
        // Guards the case itself: if the change left the matrix as it was, an outdated transform
        // would pass the next check too.
        EXPECT_NE(fields(before), fields(expected)) << c.name << " changes nothing";
        // Compared exactly, without a tolerance, since both nodes went through the same setters
        // with the same values.
        EXPECT_EQ(fields(kept->nodeToParentTransform()), fields(expected)) << c.name;
    }
}

TEST_F(NodeTest, BoundingBoxPointAndIntersectionTests) {
    const Rect r(0, 0, 10, 10);
    // Edges belong to the rectangle: the far corner is inside, and two rectangles that share just
    // the point (10, 10) intersect.
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({11, 0, 5, 5}));
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheirAnchorForPosition) {
    auto* layer = Layer::create();
    layer->setPosition(-100, 0);
    EXPECT_EQ(layer->contentSize(), Size(1024, 768));
    // The layer's own origin lands right on its position. If a centred anchor counted, it would be
    // moved by half the size, to (-612, -384).
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(-100, 0));
}

TEST_F(NodeTest, MissingImageGivesAZeroSizedSpriteThatStillWorks) {
    auto* s = Sprite::create("no-such-image.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(s->imageName(), "no-such-image.png");
    s->setPosition(5, 5);
    // With no size there is nothing for an anchor to shift, so the box starts at the position
    // itself.
    EXPECT_EQ(s->boundingBox(), Rect(5, 5, 0, 0));
}

TEST_F(NodeTest, SceneReplacementTakesEffectNextFrameAndReleasesOldScene) {
    int live = 0;
    auto* first = Scene::create();
    Probe* p = Probe::create(&live);
    first->addChild(p);
    engine->runWithScene(first);
    // The first scene waits for a frame as well, so there is no running scene yet.
    EXPECT_EQ(engine->runningScene(), nullptr);
    run(1);
    EXPECT_EQ(engine->runningScene(), first);
    // The probe was added before its scene ran, and enters when the scene does.
    EXPECT_EQ(p->entered, 1);

    auto* second = Scene::create();
    engine->replaceScene(second);
    EXPECT_EQ(engine->runningScene(), first); // not before the next frame
    EXPECT_EQ(live, 1);
    run(1);
    EXPECT_EQ(engine->runningScene(), second);
    // Releasing the old scene releases its children with it, so p is dangling from here on.
    EXPECT_EQ(live, 0);
}

TEST_F(NodeTest, ReplacingFromInsideACallbackIsSafe) {
    auto* first = Scene::create();
    engine->runWithScene(first);
    run(1);
    int calls = 0;
    // The callback runs on a node of the scene it replaces.
    first->scheduleOnce(
        [&](float) {
            ++calls;
            // The swap waits for the next frame, so first is still there for the call below.
            engine->replaceScene(Scene::create());
            first->removeAllChildren();
        },
        "swap", 0.f);
    run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(engine->runningScene(), first);
}

TEST_F(NodeTest, ExitingSceneDropsTimersAndActionsBeforeRelease) {
    auto* first = Scene::create();
    engine->runWithScene(first);
    run(1);
    int fired = 0;
    auto* n = Node::create();
    first->addChild(n);
    // Due after 30 frames at 60 a second. The 60 run below go well past that, so a count of 0
    // means the timer was dropped and not just that it was still waiting.
    n->scheduleOnce([&](float) { ++fired; }, "late", 0.5f);
    engine->replaceScene(Scene::create());
    run(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine->scheduler().timerCount(), 0u);
}

TEST_F(NodeTest, VisibleInTreeNeedsEveryAncestor) {
    auto* a = Node::create();
    auto* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isVisibleInTree());
    a->setVisible(false);
    // b's own flag was never touched; hiding its parent is enough.
    EXPECT_FALSE(b->isVisibleInTree());
}

} // namespace
} // namespace eng::test

/*
 * Checks transform arithmetic against placements worked out by hand; quarter turns keep many of
 * the expected numbers whole. Chain builds a line of nested objects from local placements, and the
 * tests then read world values at the leaf, change a node higher up, or move a single object. A
 * yaw of 90 takes +z to +x and +x to -z, which gives the signs in the yawed cases.
 */
#include <gtest/gtest.h>

#include "math_test_support.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using MathTest::Near;
using MathTest::SameRotation;

using TransformTest = LoopTest;

namespace {
struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// A chain of objects, each the child of the one before.
std::vector<Ref<GameObject>> Chain(const std::vector<Placement>& placements) {
    std::vector<Ref<GameObject>> chain;
    for (const auto& p : placements) {
        auto o = chain.empty() ? GameObject::Create("node")
                               : GameObject::Create("node", chain.back()->Transform());
        // These are local setters, so a placement is relative to the node before it, not to the
        // world.
        o->Transform().SetLocalPosition(p.position);
        o->Transform().SetLocalEulerAngles(p.euler);
        o->Transform().SetLocalScale(p.scale);
        chain.push_back(o);
    }
    return chain;
}
}  // namespace

TEST_F(TransformTest, PointsDirectionsAndVectorsThroughNestedRotationAndScale) {
    // The three results differ in what they apply: a point takes scale, rotation and position, a
    // direction rotation alone, a vector rotation and scale.
    struct Case {
        const char* name;
        std::vector<Placement> chain;
        Vector3 local;
        Vector3 point;      // TransformPoint(local)
        Vector3 direction;  // TransformDirection(local)
        Vector3 vector;     // TransformVector(local)
    };
    // In the first case the child's offset turns (1, 0, 0) into (1, 0, 1), the parent doubles it
    // to (2, 0, 2), yaws it to (2, 0, -2) and adds 10 in x. In the last case roll is applied
    // before pitch: +x goes to +y, then to +z; the other order would end at +y.
    const Case cases[] = {
        {"yawed and scaled parent",
         {{{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}}},
         {1, 0, 0},
         {12, 0, -2},
         {0, 0, -1},
         {0, 0, -2}},
        {"rotated child under non-uniform scale",
         {{{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}}},
         {0, 1, 0},
         {-2, 0, 0},
         {-1, 0, 0},
         {-2, 0, 0}},
        {"three levels",
         {{{0, 5, 0}, {0, 0, 90}, {1, 1, 1}},
          {{1, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
          {{0, 2, 0}, {0, 90, 0}, {1, 1, 1}}},
         {0, 0, 1},
         {-1, 6.5f, 0},
         {0, 1, 0},
         {0, 0.5f, 0}},
        {"pitch then roll order",
         {{{0, 0, 0}, {90, 0, 90}, {1, 1, 3}}},
         {1, 0, 0},
         {0, 0, 1},
         {0, 0, 1},
         {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = Chain(c.chain);
        const Transform& leaf = chain.back()->Transform();
        EXPECT_TRUE(Near(leaf.TransformPoint(c.local), c.point));
        EXPECT_TRUE(Near(leaf.TransformDirection(c.local), c.direction));
        EXPECT_TRUE(Near(leaf.TransformVector(c.local), c.vector));
        // The hand-worked results are fed back in, so the inverses do not depend on what the
        // forward calls returned.
        EXPECT_TRUE(Near(leaf.InverseTransformPoint(c.point), c.local));
        EXPECT_TRUE(Near(leaf.InverseTransformDirection(c.direction), c.local));
        EXPECT_TRUE(Near(leaf.InverseTransformVector(c.vector), c.local));
        EXPECT_TRUE(Near(leaf.LocalToWorldMatrix().MultiplyPoint3x4(c.local), c.point));
        Engine::DestroyImmediate(chain.front());
    }
}

TEST_F(TransformTest, WorldValuesFollowParentChanges) {
    auto chain = Chain({{{0, 5, 0}, {0, 0, 90}, {1, 1, 1}},
                        {{1, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
                        {{0, 2, 0}, {0, 90, 0}, {1, 1, 1}}});
    Transform& root = chain[0]->Transform();
    Transform& leaf = chain[2]->Transform();
    // The leaf's (0, 2, 0) halves to (0, 1, 0), gains the middle node's offset to become (1, 1,
    // 0), rolls to (-1, 1, 0) and rises by 5.
    EXPECT_TRUE(Near(leaf.Position(), {-1, 6, 0}));
    EXPECT_TRUE(Near(leaf.Forward(), {0, 1, 0}));
    EXPECT_TRUE(Near(chain[1]->Transform().LossyScale(), {0.5f, 0.5f, 0.5f}));

    // Cached world matrices must see a change higher up.
    root.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(leaf.Position(), {-1, 1, 0}));
    root.SetLocalRotation(Quaternion::Identity());
    EXPECT_TRUE(Near(leaf.Position(), {1, 1, 0}));
    EXPECT_TRUE(Near(leaf.InverseTransformPoint({1, 1, 0}), {0, 0, 0}));
    chain[1]->Transform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(leaf.Position(), {1, 2, 0}));
    EXPECT_TRUE(Near(leaf.InverseTransformPoint({1, 3, 0}), {0, 1, 0}));

    // World setters land exactly, whatever the parents.
    leaf.SetPosition({7, 8, 9});
    leaf.SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(Near(leaf.Position(), {7, 8, 9}));
    EXPECT_TRUE(SameRotation(leaf.Rotation(), Quaternion::Euler(10, 20, 30)));
    EXPECT_TRUE(Near(leaf.EulerAngles(), {10, 20, 30}, 0.01f));
}

TEST_F(TransformTest, NonUniformScaleUnderRotationReadsAsLossyScale) {
    auto chain = Chain({{{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}}});
    // After the roll the child's y axis lies along the parent's stretched x axis, so the 2 shows
    // up in the child's y.
    EXPECT_TRUE(Near(chain[1]->Transform().LossyScale(), {1, 2, 1}));
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto parent = Chain({{{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}})[0];
    auto object = Make("object");
    Transform& t = object->Transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quaternion::Euler(0, 45, 0));
    t.SetLocalScale({4, 4, 4});

    t.SetParent(&parent->Transform(), true);
    EXPECT_TRUE(Near(t.Position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(t.Rotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Near(t.LossyScale(), {4, 4, 4}));
    // A world scale of 4 under a parent scaled by 2 needs a local scale of 2.
    EXPECT_TRUE(Near(t.LocalScale(), {2, 2, 2}));

    t.SetParent(nullptr, true);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 3}));

    t.SetParent(&parent->Transform(), false);
    EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 3}));
    // Under this parent (1, 2, 3) doubles to (2, 4, 6), yaws to (6, 4, -2) and lands at (16, 4,
    // -2).
    EXPECT_TRUE(Near(t.Position(), parent->Transform().TransformPoint({1, 2, 3})));
}

TEST_F(TransformTest, MovingAndTurningHelpers) {
    auto object = Make("mover");
    Transform& t = object->Transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate({0, 0, 2});  // along its own forward, which is world right
    EXPECT_TRUE(Near(t.Position(), {2, 0, 0}));
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.Position(), {2, 0, 2}));

    t.SetRotation(Quaternion::Identity());
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.Forward(), Vector3::Right()));
    t.Rotate(Vector3::Right(), 90, Space::World);
    // Forward already lies on the world x axis, so it stays put while up turns; a turn about the
    // object's own right would have pointed forward down.
    EXPECT_TRUE(Near(t.Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(t.Up(), {0, 0, 1}));

    t.SetPosition({1, 0, 0});
    t.SetRotation(Quaternion::Identity());
    t.RotateAround(Vector3::Zero(), Vector3::Up(), 90);
    EXPECT_TRUE(Near(t.Position(), {0, 0, -1}));

    // The target is straight overhead, so the view direction is parallel to world up and the two
    // alone do not fix a sideways axis.
    t.LookAt({0, 5, -1});
    EXPECT_TRUE(Near(t.Forward(), Vector3::Up()));
    const Quaternion before = t.Rotation();
    t.LookAt(t.Position());  // no direction: nothing changes
    EXPECT_EQ(t.Rotation(), before);
}

TEST_F(TransformTest, AZeroScaleAxisFlattensInsteadOfBreakingTheInverse) {
    auto object = Make("flat");
    object->Transform().SetLocalScale({1, 0, 1});
    // A y scale of 0 has no reciprocal; the inverse gives 0 on that axis, so the 5 is lost while x
    // and z survive.
    EXPECT_TRUE(Near(object->Transform().InverseTransformPoint({1, 5, 1}), {1, 0, 1}));
}

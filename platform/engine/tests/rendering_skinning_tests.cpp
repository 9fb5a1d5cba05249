/*
 * Drives a SkinnedMeshRenderer through blend shape weights and bone poses, and checks the deformed
 * positions, the world bounds and the version of the result. Deformed() brings the result up to
 * date, so the tests make a change first and call it afterwards; DeformedVersion() then tells
 * whether that call computed anything. A quad without bones serves the blend shapes, and a bar of
 * ten vertices on two bones serves the skinning. Data that does not fit together passes the
 * setters and is refused only in Deformed().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/exceptions.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "objects_test_support.h"
#include "render_mesh_support.h"

using namespace Engine;

namespace {

class SkinningTest : public ObjectsTest::LoopTest {
  protected:
    // Rotations and blends leave small rounding errors in floats, so positions are compared per
    // axis within 1e-4.
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // A quad whose "Lift" shape raises the top edge by 1 at weight 50 and by 3 at weight 100.
    Ref<SkinnedMeshRenderer> LiftedQuad() {
        auto mesh = Mesh::Quad();
        // Vertices 0 and 1 are the bottom edge and stay put; 2 and 3 are the top. Offsets count
        // from the rest shape, not from the frame before, so the second frame holds 3 and not 2.
        const std::vector<Vector3> half{{}, {}, {0, 1, 0}, {0, 1, 0}}, full{{}, {}, {0, 3, 0}, {0, 3, 0}};
        mesh->AddBlendShapeFrame("Lift", 50, half);
        mesh->AddBlendShapeFrame("Lift", 100, full);
        auto renderer = Make("quad")->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        return renderer;
    }
};

TEST_F(SkinningTest, BlendShapeWeightsInterpolateBetweenFrames) {
    auto renderer = LiftedQuad();
    const int lift = renderer->SharedMesh()->GetBlendShapeIndex("Lift");
    const struct {
        float weight;
        float topY;
    } cases[] = {{0, 0.5f}, {25, 1}, {50, 1.5f}, {75, 2.5f}, {100, 3.5f}, {125, 4.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        renderer->SetBlendShapeWeight(lift, c.weight);
        // The weight is kept as given, so 125 reads back as 125 and is not cut to the last frame's
        // 100.
        EXPECT_EQ(renderer->GetBlendShapeWeight(lift), c.weight);
        const auto& positions = renderer->Deformed().positions;
        ExpectNear(positions[0], {-0.5f, -0.5f, 0});
        ExpectNear(positions[2], {0.5f, c.topY, 0});
    }
    // The mesh has one shape, so index 1 is already outside.
    EXPECT_THROW(renderer->SetBlendShapeWeight(1, 10), System::ArgumentOutOfRangeException);
}

TEST_F(SkinningTest, BendingOneBoneMovesItsVerticesAndHalfTheSharedOnes) {
    auto object = Make("bar");
    // The offset of 5 must not show in the deformed positions, which are relative to the root
    // bone. It does show in the world bounds at the end.
    object->Transform().SetLocalPosition({5, 0, 0});
    auto renderer = RenderTest::SkinnedBar(*object);
    // At rest the bar is as the mesh has it, relative to the root bone.
    ExpectNear(renderer->Deformed().positions[9], {2, 0.1f, 0});

    // Bone 1 sits at x = 1. The tip (2, 0.1) lies (1, 0.1) from it; a quarter turn makes that
    // (-0.1, 1), so the tip lands at (0.9, 1).
    renderer->Bones()[1]->SetLocalEulerAngles({0, 0, 90});
    const auto& positions = renderer->Deformed().positions;
    ExpectNear(positions[0], {0, -0.1f, 0});    // bone 0 only: still
    ExpectNear(positions[9], {0.9f, 1, 0});     // the tip turned up about x = 1
    ExpectNear(positions[6], {1.1f, 0.5f, 0});  // bone 1's first quarter
    // This vertex is shared half and half. Bone 0 leaves it at (1, 0.1) and bone 1 takes it to
    // (0.9, 0), and the average is (0.95, 0.05).
    ExpectNear(positions[5], {0.95f, 0.05f, 0});
    // The box follows the bent bar, in the world.
    const Bounds bounds = renderer->Bounds();
    // With 5 added in x, the box runs from vertex 0 at the lower left to x = 1.1 from vertex 6 and
    // y = 1 from the tip.
    ExpectNear(bounds.Min(), {5, -0.1f, 0});
    ExpectNear(bounds.Max(), {6.1f, 1, 0});
}

TEST_F(SkinningTest, DeformsAgainOnlyWhenAWeightABoneOrTheMeshChanged) {
    auto object = Make("bar");
    auto renderer = RenderTest::SkinnedBar(*object);
    renderer->SharedMesh()->AddBlendShapeFrame("Thick", 100, std::vector<Vector3>(10, {0, 0, 1}));
    // The first call computes the result, and its version is the baseline for the calls that must
    // not compute again.
    renderer->Deformed();
    const auto first = renderer->DeformedVersion();
    renderer->Deformed();
    object->Transform().SetLocalPosition({3, 0, 0});  // the whole rig moves: nothing bends
    renderer->Deformed();
    EXPECT_EQ(renderer->DeformedVersion(), first);

    // Each change is compared with the version just before it, so each has to cause a new result
    // by itself. The colours move no vertex, but they do change the mesh, and that is enough.
    const std::function<void()> changes[] = {
        [&] { renderer->SetBlendShapeWeight(0, 40); },
        [&] {
            renderer->Bones()[1]->SetLocalEulerAngles({0, 0, 30});
        },
        [&] { renderer->SharedMesh()->SetColors(std::vector<Color>(10, Color::Red())); },
    };
    auto last = first;
    for (const auto& change : changes) {
        change();
        renderer->Deformed();
        EXPECT_NE(renderer->DeformedVersion(), last);
        last = renderer->DeformedVersion();
    }
}

// Data that no longer fits is refused by name rather than read past its end.
TEST_F(SkinningTest, BoneDataThatDoesNotFitIsRefusedByName) {
    const struct {
        const char* what;
        std::function<void(SkinnedMeshRenderer&)> change;
        const char* message;
    } cases[] = {
        {"bone index past the bones",
         [](SkinnedMeshRenderer& r) {
             auto weights = r.SharedMesh()->BoneWeights();
             // The rig has bones 0 and 1, so 2 is the first index past the end.
             weights[3].boneIndex1 = 2, weights[3].weight1 = 0.5f;
             r.SharedMesh()->SetBoneWeights(weights);
         },
         "Vertex 3 names bone 2 of 2"},
        {"negative bone index",
         [](SkinnedMeshRenderer& r) {
             auto weights = r.SharedMesh()->BoneWeights();
             weights[0].boneIndex0 = -1;
             r.SharedMesh()->SetBoneWeights(weights);
         },
         "Vertex 0 names bone -1"},
        {"bones without bind poses", [](SkinnedMeshRenderer& r) { r.SharedMesh()->SetBindposes({}); },
         "has 2 bones for 0 bind poses"},
        {"a bone destroyed", [](SkinnedMeshRenderer& r) { DestroyImmediate(r.Bones()[1]->GameObject()); },
         "bone 1 is missing"},
        {"vertices added after the weights",
         [](SkinnedMeshRenderer& r) { r.SharedMesh()->SetVertices(std::vector<Vector3>(12)); },
         "bone weights need one entry per vertex (10 for 12)"},
        {"vertices added after a shape",
         [](SkinnedMeshRenderer& r) {
             r.SharedMesh()->AddBlendShapeFrame("Thick", 100, std::vector<Vector3>(10));
             // The shape fits the ten vertices when it is added and stops fitting when the mesh
             // grows to twelve. The bone weights are then too short as well, so the expected
             // message also fixes the order: a shape in use is checked before the weights.
             r.SetBlendShapeWeight(0, 100);
             r.SharedMesh()->SetVertices(std::vector<Vector3>(12));
         },
         "Blend shape 'Thick' does not have one offset per vertex (10 for 12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new rig, because its change spoils the one it works on.
        auto renderer = RenderTest::SkinnedBar(*Make("bar"));
        // The change stands outside the try block: a setter that threw would fail the test, since
        // the refusal has to come from Deformed().
        c.change(*renderer);
        try {
            renderer->Deformed();
            ADD_FAILURE() << "accepted";
        } catch (const System::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace

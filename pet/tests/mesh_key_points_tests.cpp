/*
 * These tests check that objects attached to a deforming pet mesh follow its drawn surface, and
 * that an adjuster between two transforms follows both. The mesh tests share a fixture that builds
 * the pet, loads its baked points and lets a test attach containers by name. After stepping the
 * world, a test compares each container with the vertex computed from the renderer's own deformed
 * data. The two-point test needs no pet: it moves two ends in a virtual loop and checks the object
 * between them after one frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/game_object.h"
#include "pet/squish/baked_key_points_reader.h"
#include "pet/squish/two_points_adjuster.h"
#include "pet/squish/updateable_mesh_key_points_adjuster.h"
#include "soft_body_support.h"

namespace {

using namespace Game::Squishing;
using Engine::Quaternion;
using Engine::Vector3;

// The tolerance bounds the length of the whole difference, not each component. The comparison is
// strict, so a tolerance of zero would fail even for equal vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_LT((actual - expected).Magnitude(), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// The generated pet with key points on its body, placed by the adjuster.
class MeshKeyPointsTest : public ::testing::Test {
  protected:
    MeshKeyPointsTest() {
        body = world.AddPetBody();
        renderer = body->GameObject().GetComponent<Engine::SkinnedMeshRenderer>();
        const auto file = SoftBodyTesting::GeneratedPet().model.parent_path() / "body_key_points.json";
        // The names and the adjuster's points are read from the same file, so an index looked up
        // by name belongs to the same bake the adjuster works with.
        vertices = BakedKeyPointsReader::LoadKeyPointVertices(file);
        adjuster = body->GameObject().AddComponent<UpdateableMeshKeyPointsAdjuster>();
        adjuster->bakedKeyPoints = BakedKeyPointsReader::Load(file);
    }

    // Registers a point with the adjuster and returns the separate, parentless object that the
    // adjuster places. An unknown name throws from the map lookup instead of attaching to a wrong
    // vertex.
    Engine::Ref<Engine::Transform> Attach(const std::string& name, bool offsetsOnly = false) {
        auto point = Engine::GameObject::Create(name + "Point")->AddComponent<UpdateableMeshKeyPoint>();
        point->_attachVertexIndex = vertices.at(name);
        point->_isOffsetsOnly = offsetsOnly;
        point->_container = &Engine::GameObject::Create(name)->Transform();
        adjuster->_keyPoints.push_back(point);
        return point->_container;
    }

    // Where the renderer draws vertex i, in world space.
    Vector3 Drawn(int i, Vector3& normal) {
        const auto& deformed = renderer->Deformed();
        // Deformed vertices are relative to the root bone when the renderer has one, otherwise to
        // the renderer itself. Using the wrong space would show up as soon as the pet is turned or
        // scaled.
        const auto& space = renderer->RootBone() ? *renderer->RootBone().Lock() : renderer->Transform();
        normal = space.TransformDirection(deformed.normals[static_cast<std::size_t>(i)]).Normalized();
        return space.TransformPoint(deformed.positions[static_cast<std::size_t>(i)]);
    }

    SoftBodyTesting::SoftBodyWorld world;
    Engine::Ref<UpdateableMesh> body;
    Engine::Ref<Engine::SkinnedMeshRenderer> renderer;
    Engine::Ref<UpdateableMeshKeyPointsAdjuster> adjuster;
    std::map<std::string, int> vertices;
};

// The attached object sits where the vertex is drawn, facing along its drawn normal, at every
// weight of a one-frame shape (at full weight too) and with the pet turned and scaled.
TEST_F(MeshKeyPointsTest, AKeyPointSitsOnItsVertexAsDrawnUnderBlendShapesAndAnyPose) {
    struct Case {
        const char* point;
        const char* shape;
        float weight;
        bool posed;
    };
    const Case cases[] = {
        {"BottomJaw", "JawOpen", 0, false},   {"BottomJaw", "JawOpen", 50, false},
        {"BottomJaw", "JawOpen", 100, false}, {"BottomJaw", "JawOpen", 100, true},
        {"Mouth", "Smile", 100, true},        {"TopHead", "JawOpen", 100, true},
    };
    std::vector<Engine::Ref<Engine::Transform>> containers;
    // One container per row, even where rows share a vertex, so containers[k] belongs to cases[k].
    for (const auto& c : cases) containers.push_back(Attach(c.point));
    world.Step(2);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        const std::string what =
            std::string(c.point) + " " + c.shape + " " + std::to_string(c.weight) + (c.posed ? " posed" : "");
        // The pose is set in both branches, so no row inherits the rotation or scale of the one
        // before.
        world.pet->Transform().SetLocalRotation(c.posed ? Quaternion::Euler(15, 70, 20)
                                                        : Quaternion::Identity());
        world.pet->Transform().SetLocalScale(c.posed ? Vector3(1.5f, 1.5f, 1.5f) : Vector3(1, 1, 1));
        // The rows share one renderer. Without this reset, JawOpen left at 100 by the fourth row
        // would still bend the face in the Smile row.
        for (int s = 0; s < renderer->SharedMesh()->BlendShapeCount(); ++s)
            renderer->SetBlendShapeWeight(s, 0);
        const int shape = renderer->GetBlendShapeIndex(c.shape);
        ASSERT_GE(shape, 0) << c.shape;
        renderer->SetBlendShapeWeight(shape, c.weight);
        // The containers follow only when the world steps, so the drawn vertex is also read after
        // this step and both sides describe the same pose.
        world.Step();
        Vector3 normal;
        const Vector3 drawn = Drawn(vertices.at(c.point), normal);
        ExpectNear(containers[k]->Position(), drawn, 1e-3f, what);
        ExpectNear(containers[k]->Forward(), normal, 1e-2f, what + " facing");
    }
}

TEST_F(MeshKeyPointsTest, AnOffsetsOnlyKeyPointOnAnUndisturbedBodyStaysPut) {
    auto container = Attach("Nose", true);
    world.Step(2);
    EXPECT_EQ(container->LocalPosition(), Vector3::Zero());
    const Quaternion rotation = container->LocalRotation();
    // Unit quaternions have a dot product of 1 when they are equal. No absolute value is taken, so
    // the negated quaternion would fail here.
    EXPECT_NEAR(Quaternion::Dot(rotation, Quaternion::Identity()), 1, 1e-6f);
}

// A hat band between two ears: moved with both, turned as the line between them turns.
TEST(TwoPointsAdjuster, FollowsTheMidpointOfTheMovesAndTurnsWithTheLine) {
    struct Case {
        Vector3 move0, move1;
        Vector3 expectedPosition;
        float expectedAngle;
    };
    // In the second row only the right end moves, by (-1, 0, 1), so the midpoint moves by half of
    // that, (-0.5, 0, 0.5). The line's direction goes from (2, 0, 0) to (1, 0, 1), which is -45
    // degrees about the up axis. In the first row both ends move alike, so the line does not turn.
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, 0},
        {{0, 0, 0}, {-1, 0, 1}, {-0.5f, 0, 0.5f}, -45},
    };
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    for (const auto& c : cases) {
        auto root = Engine::GameObject::Create("root");
        auto left = Engine::GameObject::Create("left", root->Transform());
        auto right = Engine::GameObject::Create("right", root->Transform());
        left->Transform().SetLocalPosition({-1, 0, 0});
        right->Transform().SetLocalPosition({1, 0, 0});
        auto band = Engine::GameObject::Create("band", root->Transform());
        // Kept inactive until both ends are assigned, so the adjuster does not wake without them.
        band->SetActive(false);
        auto adjuster = band->AddComponent<TwoPointsAdjuster>();
        adjuster->_transform0 = &left->Transform();
        adjuster->_transform1 = &right->Transform();
        band->SetActive(true);
        // The ends move only after activation, because the expected values are measured from where
        // they stood when the band woke.
        left->Transform().SetLocalPosition(Vector3(-1, 0, 0) + c.move0);
        right->Transform().SetLocalPosition(Vector3(1, 0, 0) + c.move1);
        loop.RunFrame(0.02);
        ExpectNear(band->Transform().LocalPosition(), c.expectedPosition, 1e-5f, "position");
        const Quaternion expected = Quaternion::AngleAxis(c.expectedAngle, Vector3::Up());
        // A quaternion and its negation are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(Quaternion::Dot(band->Transform().LocalRotation(), expected)), 1, 1e-5f)
            << c.expectedAngle;
        Engine::DestroyImmediate(root);
    }
}

}  // namespace

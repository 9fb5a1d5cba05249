#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/mesh.h"
#include "render_mesh_support.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MeshCopyTest, ACopyOwnsEveryBuffer) {
    auto original = RenderTest::TwoBoneBar();
    original->SetSubMeshCount(2);
    original->SetTriangles({0, 2, 3}, 1);
    original->AddBlendShapeFrame("Wide", 100, std::vector<Vector3>(10, {1, 0, 0}));
    Mesh copy(*original);
    EXPECT_NE(copy.InstanceId(), original->InstanceId());
    EXPECT_EQ(copy.SubMeshCount(), 2);
    EXPECT_EQ(copy.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(copy.GetBlendShapeName(0), "Wide");
    EXPECT_EQ(copy.Bindposes().size(), 2u);
    ASSERT_EQ(copy.BoneWeights().size(), 10u);

    auto moved = copy.Vertices();
    moved[0] = {9, 9, 9};
    copy.SetVertices(moved);
    copy.SetTriangles({1, 2, 3}, 1);
    copy.ClearBlendShapes();
    EXPECT_EQ(original->Vertices()[0], Vector3(0, -0.1f, 0));
    EXPECT_EQ(original->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(original->BlendShapeCount(), 1);
    EXPECT_EQ(original->Bounds().Max().x, 2);
}

// Split vertices keep their faces' own normals; the cube's authored normals are what that gives.
TEST(MeshRecalculateTest, NormalsFollowTheFrontOfEachFaceAndKeepSeams) {
    auto cube = RenderTest::Cube();
    const auto authored = cube->Normals();
    cube->SetNormals({});
    const auto version = cube->Version();
    cube->RecalculateNormals();
    EXPECT_NE(cube->Version(), version);
    ASSERT_EQ(cube->Normals().size(), authored.size());
    for (std::size_t i = 0; i < authored.size(); ++i) ExpectNear(cube->Normals()[i], authored[i]);
}

// A vertex shared by a large face towards -z and a small one towards +x leans to the large one by
// the ratio of their areas; a vertex no triangle uses gets the default.
TEST(MeshRecalculateTest, SharedVerticesWeighTheirFacesByArea) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 1}, {7, 7, 7}});
    // Face 0: 8 square units towards -z; face 1: 2 square units towards -x.
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 2, 1}, 0);
    mesh.SetTriangles({0, 1, 3}, 1);
    mesh.RecalculateNormals();
    ExpectNear(mesh.Normals()[2], {0, 0, -1});
    ExpectNear(mesh.Normals()[3], {-1, 0, 0});
    ExpectNear(mesh.Normals()[0], Vector3(-2, 0, -8).Normalized());
    ExpectNear(mesh.Normals()[4], {0, 0, -1});
}

TEST(MeshRecalculateTest, TangentsRunAlongUAndTheirSignGivesV) {
    auto cube = RenderTest::Cube();
    // Mirror the UVs of one face in u so that its handedness flips.
    auto uv = cube->Uv();
    for (int i = 0; i < 4; ++i) uv[static_cast<std::size_t>(i)].x = 1 - uv[static_cast<std::size_t>(i)].x;
    cube->SetUv(uv);
    cube->RecalculateTangents();
    ASSERT_EQ(cube->Tangents().size(), 24u);
    const auto& p = cube->Vertices();
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const auto f = static_cast<std::size_t>(face * 4);
        // Corners 0 -> 1 run along the face's u (or against it where mirrored), 0 -> 3 along v.
        const Vector3 uDirection = (p[f + 1] - p[f]).Normalized() * (face == 0 ? -1.0f : 1.0f);
        const Vector3 vDirection = (p[f + 3] - p[f]).Normalized();
        for (std::size_t k = 0; k < 4; ++k) {
            const Vector4 t = cube->Tangents()[f + k];
            ExpectNear({t.x, t.y, t.z}, uDirection);
            ExpectNear(Vector3::Cross(cube->Normals()[f + k], {t.x, t.y, t.z}) * t.w, vDirection);
        }
    }
}

}  // namespace

/*
 * Checks what a Mesh keeps besides its vertices: triangles per sub-mesh, blend shapes with
 * weighted frames, and bounds that follow the positions. It also checks that data of the wrong
 * size or order is refused with a message naming the problem. The version number links the tests:
 * it has to change when shapes are cleared and stay the same when a call is refused, which shows
 * that a refused call left no trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/exceptions.h"
#include "engine/rendering/mesh.h"
#include "render_mesh_support.h"

using namespace Engine;

namespace {

// A quad with one sub-mesh. The blend shape and refusal tests size their per-vertex lists by its
// four vertices.
std::shared_ptr<Mesh> FourVertices() {
    auto mesh = Mesh::Quad();
    mesh->SetNormals(std::vector<Vector3>(4, {0, 0, -1}));
    return mesh;
}

TEST(MeshTest, SubMeshesKeepTheirTrianglesAndJoinInOrder) {
    auto mesh = FourVertices();
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    // Sub-mesh 1 has to exist before it can take triangles. It is filled before sub-mesh 0 on
    // purpose of the check below: the joined list follows the sub-mesh index, not the order of the
    // calls.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 2, 3}, 1);
    mesh->SetTriangles({0, 1, 2}, 0);
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    // Shrinking the count drops the triangles of the sub-mesh that was cut off, so the joined list
    // goes from six indices to three.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2}));
    mesh->SetSubMeshCount(3);
    // Without a sub-mesh index the call replaces the whole list, which folds the three sub-meshes
    // back into one.
    mesh->SetTriangles({1, 2, 3});
    EXPECT_EQ(mesh->SubMeshCount(), 1);
}

TEST(MeshTest, BlendShapesAreFoundByNameAndKeepTheirFrames) {
    auto mesh = FourVertices();
    const std::vector<Vector3> up(4, {0, 1, 0}), upMore(4, {0, 2, 0});
    mesh->AddBlendShapeFrame("Smile", 50, up);
    // A repeated name adds a frame to the same shape, so the three calls give two shapes. Normal
    // and tangent offsets are optional, and an empty list stands for none, as in the "Blink" call.
    mesh->AddBlendShapeFrame("Smile", 100, upMore, up);
    mesh->AddBlendShapeFrame("Blink", 100, up, {}, up);
    EXPECT_EQ(mesh->BlendShapeCount(), 2);
    EXPECT_EQ(mesh->GetBlendShapeName(1), "Blink");
    EXPECT_EQ(mesh->GetBlendShapeIndex("Smile"), 0);
    // An unknown name gives -1, whereas an index outside the shapes throws in the test below.
    EXPECT_EQ(mesh->GetBlendShapeIndex("Frown"), -1);
    EXPECT_EQ(mesh->GetBlendShapeFrameCount(0), 2);
    EXPECT_EQ(mesh->GetBlendShapeFrameWeight(0, 1), 100);
    EXPECT_EQ(mesh->GetBlendShapeFrame(0, 1).deltaNormals.size(), 4u);

    const auto version = mesh->Version();
    mesh->ClearBlendShapes();
    EXPECT_EQ(mesh->BlendShapeCount(), 0);
    // Code that compares versions would miss the cleared shapes if the number stayed the same.
    EXPECT_NE(mesh->Version(), version);
}

// Each case leaves the mesh as it was and names what is wrong.
TEST(MeshTest, DataThatDoesNotFitIsRefusedByName) {
    // The mesh in each case has four vertices, so one list fits and the other is one entry short.
    const std::vector<Vector3> four(4), three(3);
    const struct {
        const char* what;
        std::function<void(Mesh&)> change;
        const char* message;
    } cases[] = {
        {"three offsets for four vertices", [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 100, three); },
         "'Smile' needs one vertex offset per vertex (3 for 4)"},
        {"normal offsets short", [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 100, four, three); },
         "'Smile' normal offsets need one entry per vertex"},
        {"tangent offsets short", [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 100, four, {}, three); },
         "'Smile' tangent offsets need one entry per vertex"},
        {"no name", [&](Mesh& m) { m.AddBlendShapeFrame("", 100, four); }, "needs a name"},
        {"zero weight", [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 0, four); }, "must be above 0"},
        {"weights out of order", [&](Mesh& m) { m.AddBlendShapeFrame("Blink", 50, four); },
         "'Blink' frame weight 50.000000 is not above the last frame's"},
        {"frames to an earlier shape", [&](Mesh& m) { m.AddBlendShapeFrame("Wide", 100, four); },
         "'Wide' is not the last shape"},
        {"tangents short", [&](Mesh& m) { m.SetTangents(std::vector<Vector4>(3)); },
         "tangents need one entry"},
        {"bone weights short", [&](Mesh& m) { m.SetBoneWeights(std::vector<BoneWeight>(5)); },
         "bone weights need one entry per vertex (5 for 4)"},
        {"sub-mesh outside",
         [&](Mesh& m) {
             m.SetTriangles({0, 1, 2}, 2);
         },
         "sub-mesh 2 does not exist"},
        {"no sub-meshes", [&](Mesh& m) { m.SetSubMeshCount(0); }, "at least one sub-mesh"},
        {"read a shape outside", [&](Mesh& m) { m.GetBlendShapeName(2); }, "blend shape 2 does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = FourVertices();
        // The order of these two shapes sets up several cases. "Blink" is last with a frame at
        // 100, so a frame at 50 comes too low; "Wide" is no longer last, so it takes no more
        // frames; and index 2 is the first one outside.
        mesh->AddBlendShapeFrame("Wide", 100, four);
        mesh->AddBlendShapeFrame("Blink", 100, four);
        const auto version = mesh->Version();
        try {
            c.change(*mesh);
            ADD_FAILURE() << "accepted";
        } catch (const System::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(mesh->Version(), version);
        // A refused "Smile" must not stay behind as a third shape without frames.
        EXPECT_EQ(mesh->BlendShapeCount(), 2);
    }
}

TEST(MeshTest, BoundsFollowTheVertices) {
    auto mesh = RenderTest::Cube();
    EXPECT_EQ(mesh->Bounds(), Bounds({0, 0, 0}, {1, 1, 1}));
    // The box is found per axis, so its corners can mix vertices: the minimum takes -1 and 0 from
    // the second vertex and 3 from the first.
    mesh->SetVertices({{1, 2, 3}, {-1, 0, 5}});
    EXPECT_EQ(mesh->Bounds().Min(), Vector3(-1, 0, 3));
    EXPECT_EQ(mesh->Bounds().Max(), Vector3(1, 2, 5));
}

}  // namespace

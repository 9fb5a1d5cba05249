/*
 * Checks ray casts against colliders, from a single shape up to the whole scene. Simple shapes are
 * compared with distances worked out by hand; the round body is compared with BruteForce, which
 * goes through the triangles one by one as a reference for the collider's own search. The rules
 * under test are that a surface is hit from its front side, that the nearest hit wins, and that a
 * cast uses the object's transform, active state and mesh as they are at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/objects/objects.h"
#include "engine/physics/collider.h"
#include "engine/testing/round_body.h"
#include "objects_test_support.h"
#include "render_mesh_support.h"

using namespace Engine;

namespace {

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The reference: every triangle, intersected through its plane and tested by signed areas.
struct Reference {
    bool found = false;
    // Starts at infinity so that the first triangle hit counts as nearer.
    float distance = kNoLimit;
    int triangle = -1;
    Vector3 barycentric;
};
Reference BruteForce(const Mesh& mesh, const Ray& ray) {
    Reference best;
    const auto& p = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = p[static_cast<std::size_t>(t[i])], b = p[static_cast<std::size_t>(t[i + 1])],
                      c = p[static_cast<std::size_t>(t[i + 2])];
        // With this operand order n points out of the front side, so a ray coming from the front
        // gives a negative dot product. A triangle without area has n = 0 and drops out at the
        // facing test, as does one parallel to the ray, which keeps zero out of the divisions
        // below.
        const Vector3 n = Vector3::Cross(c - a, b - a);
        const float facing = Vector3::Dot(n, ray.direction);
        if (facing >= 0) continue;
        // Solves n . (origin + d * direction - a) = 0 for d. From z = -3 along +z to a face at z =
        // -0.5 with n = (0, 0, -1) this is -2.5 / -1 = 2.5.
        const float distance = Vector3::Dot(n, a - ray.origin) / facing;
        if (distance < 0 || distance >= best.distance) continue;
        const Vector3 x = ray.GetPoint(distance);
        const float area = n.SqrMagnitude();
        // A corner's weight is the share of the triangle that x spans with the other two corners.
        // The cross product runs against n, hence the minus: at x = a it equals -n, so wa = 1.
        // Despite its name, area holds the squared length of n, which cancels both factors in the
        // dot product.
        const float wa = Vector3::Dot(Vector3::Cross(b - x, c - x), n) / -area;
        const float wb = Vector3::Dot(Vector3::Cross(c - x, a - x), n) / -area;
        const float wc = 1 - wa - wb;
        // A negative weight puts x beyond the edge opposite that corner; a weight of 0 lies on the
        // edge and still counts as a hit.
        if (wa < 0 || wb < 0 || wc < 0) continue;
        best = {true, distance, static_cast<int>(i / 3), {wa, wb, wc}};
    }
    return best;
}

class RaycastTest : public ObjectsTest::LoopTest {};

TEST_F(RaycastTest, ShapesAreHitFromOutsideWithinTheirDistance) {
    auto cube = Make("cube");
    auto mesh = cube->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(RenderTest::Cube());
    auto boxObject = Make("box");
    auto box = boxObject->AddComponent<BoxCollider>();
    auto ballObject = Make("ball");
    auto ball = ballObject->AddComponent<SphereCollider>();
    ball->SetCenter({0, 0, 0.1f});
    const struct {
        const char* what;
        Ray ray;
        float maxDistance;
        bool hits;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"from the front", {{0, 0, -3}, {0, 0, 1}}, kNoLimit, true, 2.5f, {0, 0, -1}},
        {"from above", {{0.2f, 5, 0.1f}, {0, -1, 0}}, kNoLimit, true, 4.5f, {0, 1, 0}},
        {"beside", {{0.7f, 0, -3}, {0, 0, 1}}, kNoLimit, false, 0, {}},
        {"away from it", {{0, 0, -3}, {0, 0, -1}}, kNoLimit, false, 0, {}},
        {"too short", {{0, 0, -3}, {0, 0, 1}}, 2.4f, false, 0, {}},
        {"from inside", {{0, 0, 0.1f}, {0, 0, 1}}, kNoLimit, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cube mesh and the default box both have faces 0.5 from the centre, so one row of
        // numbers serves both.
        for (Collider* collider : {static_cast<Collider*>(mesh.Get()), static_cast<Collider*>(box.Get())}) {
            RaycastHit hit;
            ASSERT_EQ(collider->Raycast(c.ray, hit, c.maxDistance), c.hits) << collider->TypeName();
            if (!c.hits) continue;
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
            ExpectNear(hit.point, c.ray.GetPoint(c.distance));
            ExpectNear(hit.normal, c.normal);
            EXPECT_EQ(hit.collider.Get(), collider);
        }
        RaycastHit hit;
        // The sphere shares hit or miss with the cubes but not the distance: from above at x = 0.2
        // its surface is at y = 0.458, not 0.5.
        EXPECT_EQ(ball->Raycast(c.ray, hit, c.maxDistance), c.hits && c.maxDistance > 2.7f);
    }
    // The sphere, from the front, meets its centre's line half a unit before it.
    RaycastHit hit;
    ASSERT_TRUE(ball->Raycast({{0, 0, -3}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 2.6f, 1e-5f);
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.triangleIndex, -1);
}

// A scaled, turned and moved object: the mesh, box and sphere agree with the shape placed by hand.
TEST_F(RaycastTest, TheTransformPlacesTheShape) {
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        auto object = Make("thing");
        object->Transform().SetPosition({1, 2, 3});
        object->Transform().SetRotation(Quaternion::Euler(0, 90, 0));
        object->Transform().SetLocalScale({4, 1, 2});
        Ref<Collider> collider;
        if (kind == 0) {
            auto m = object->AddComponent<MeshCollider>();
            m->SetSharedMesh(RenderTest::Cube());
            collider = m;
        } else if (kind == 1) {
            collider = object->AddComponent<BoxCollider>();
        } else {
            collider = object->AddComponent<SphereCollider>();
        }
        // Turned a quarter about y, the local x (4 long) runs along world -z, local z (2) along x.
        RaycastHit hit;
        ASSERT_TRUE(collider->Raycast({{1, 2, -10}, {0, 0, 1}}, hit));
        // The centre's z of 3 less half of 4 puts the near face at z = 1, 11 from -10; along x,
        // half of 2 puts it at x = 2, 8 from 10. For the sphere to meet both numbers it must be
        // stretched per axis into an ellipsoid, not grown to a single larger radius.
        EXPECT_NEAR(hit.distance, 11, 1e-4f);
        ExpectNear(hit.normal, {0, 0, -1});
        ASSERT_TRUE(collider->Raycast({{10, 2, 3}, {-1, 0, 0}}, hit));
        EXPECT_NEAR(hit.distance, 8, 1e-4f);
        ExpectNear(hit.normal, {1, 0, 0});
        EXPECT_EQ(collider->Raycast({{2.2f, 2, -10}, {0, 0, 1}}, hit), false);
        object->SetActive(false);
        EXPECT_FALSE(collider->Raycast({{1, 2, -10}, {0, 0, 1}}, hit));
        Destroy(object);
        // Destroy, unlike DestroyImmediate, is deferred, so a frame is run before the next kind is
        // built.
        Frame();
    }
}

TEST_F(RaycastTest, TheSceneGivesTheNearestColliderOnTheMasksLayers) {
    auto near = Make("near");
    near->AddComponent<BoxCollider>();
    near->SetLayer(8);
    auto far = Make("far");
    far->AddComponent<SphereCollider>();
    far->Transform().SetPosition({0, 0, 3});
    auto ignored = Make("ignored");
    ignored->AddComponent<BoxCollider>();
    ignored->Transform().SetPosition({0, 0, -2});
    ignored->SetLayer(2);
    auto off = Make("off");
    off->AddComponent<BoxCollider>()->SetEnabled(false);
    off->Transform().SetPosition({0, 0, -1.5f});
    // Along this ray the front surfaces lie at 7.5 (ignored), 8 (off), 9.5 (near) and 12.5 (far).
    // The default mask leaves out layer 2 and the disabled box is passed over, so near wins; with
    // bit 8 cleared, far does; a mask of -1 has every bit set and lets ignored in.
    const Ray ray({0, 0, -10}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(&hit.Transform(), &near->Transform());
    const int notNear = Physics::kDefaultRaycastLayers & ~(1 << 8);
    ASSERT_TRUE(Physics::Raycast(ray, hit, kNoLimit, notNear));
    EXPECT_EQ(&hit.Transform(), &far->Transform());
    ASSERT_TRUE(Physics::Raycast(ray, hit, kNoLimit, -1));
    EXPECT_EQ(&hit.Transform(), &ignored->Transform());
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5, notNear));
}

// 10,000 rays from around the body towards points near it: the hierarchy finds the same triangle,
// distance, corner weights and texture coordinate as testing every triangle.
TEST_F(RaycastTest, TheHierarchyAgreesWithEveryTriangleOnTheBody) {
    auto mesh = Testing::RoundBody(30, 30);
    for (std::size_t i = 31 * 15; i < 31 * 16; ++i)
        ASSERT_GT(Vector3::Dot(mesh->Normals()[i], mesh->Vertices()[i]), 0) << "front faces outside";
    auto body = Make("body");
    auto collider = body->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    // A fixed seed repeats the same rays, so the index printed on a failure can be looked up
    // again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> around(-3, 3), near(-1.2f, 1.2f);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        const Vector3 from{around(random), around(random), around(random)};
        const Vector3 to{near(random), near(random), near(random)};
        if ((to - from).SqrMagnitude() < 1e-6f) continue;
        const Ray ray(from, to - from);
        const Reference expected = BruteForce(*mesh, ray);
        RaycastHit hit;
        ASSERT_EQ(collider->Raycast(ray, hit), expected.found) << i;
        if (!expected.found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected.distance, 1e-4f) << i;
        // Rays through an edge may pick either neighbour; both are at the same distance then.
        if (hit.triangleIndex != expected.triangle) continue;
        ExpectNear(hit.barycentricCoordinate, expected.barycentric, 1e-3f);
        const auto& t = mesh->Triangles();
        const auto idx = static_cast<std::size_t>(expected.triangle * 3);
        // The weights x, y and z belong to the triangle's corners in index order, so the expected
        // coordinate is the corners' uv blended by them.
        const Vector2 uv = mesh->Uv()[static_cast<std::size_t>(t[idx])] * expected.barycentric.x +
                           mesh->Uv()[static_cast<std::size_t>(t[idx + 1])] * expected.barycentric.y +
                           mesh->Uv()[static_cast<std::size_t>(t[idx + 2])] * expected.barycentric.z;
        EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-3f) << i;
        EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-3f) << i;
    }
    // Guards against an empty pass: if nearly all rays missed, the checks on distance and weights
    // would hardly run.
    EXPECT_GT(hits, 3000);
}

// The soft body writes new vertices every step: casts see them, and new triangles too.
TEST_F(RaycastTest, AMeshColliderFollowsItsMeshAsItChanges) {
    auto mesh = RenderTest::Cube();
    auto object = Make("cube");
    auto collider = object->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    const Ray ray({0, 0, -3}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

    auto moved = mesh->Vertices();
    // Doubling z moves the front face from -0.5 to -1, so 2.5 becomes 2 without another
    // SetSharedMesh call.
    for (auto& v : moved) v.z *= 2;
    mesh->SetVertices(moved);
    ASSERT_TRUE(collider->Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 2, 1e-5f);

    // Vertices cut below what the triangles name: those triangles are left out until mended.
    mesh->SetVertices(std::vector<Vector3>(moved.begin(), moved.begin() + 8));
    EXPECT_FALSE(collider->Raycast(ray, hit));
    // The face met from +x needs just the first 8 vertices and still answers, at 2.5 because x was
    // not stretched.
    ASSERT_TRUE(collider->Raycast({{3, 0, 0}, {-1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    mesh->SetVertices(moved);

    // Only the back face (+z) is left: seen from behind, the ray meets nothing.
    std::vector<int> back(mesh->GetTriangles(0).begin() + 24, mesh->GetTriangles(0).begin() + 30);
    mesh->SetTriangles(back);
    EXPECT_FALSE(collider->Raycast(ray, hit));
    ASSERT_TRUE(collider->Raycast({{0, 0, 3}, {0, 0, -1}}, hit));
    EXPECT_LT(hit.triangleIndex, 2);
}

}  // namespace

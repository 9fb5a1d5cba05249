/*
 * Checks the generated pet body and its eye as plain data: surface, proportions, bone weights,
 * face morphs, springs and key points. The body is built once and shared read-only by the tests,
 * so they can run in any order. Many checks walk parallel arrays by vertex index. Where sizes are
 * checked first, they use ASSERT, which ends the test before a wrong size could lead to reading
 * out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "pet_content/body.h"

using namespace PetContent;

namespace {

class BodyTest : public ::testing::Test {
  protected:
    // The function-local static is built on the first call and lives until the program ends, so
    // the references handed out here and by g() stay valid.
    static const Body& body() {
        static const Body made = MakeBody();
        return made;
    }
    static const Geometry& g() { return body().geometry; }
};

// A closed surface uses each edge in exactly two triangles. The outward checks compare directions
// with the line from an inner point at height 0.8, so they hold only for a shape whose whole
// surface faces away from that point; a deep fold would fail even with correct winding.
TEST_F(BodyTest, IsClosedAndFacesOutwards) {
    // Vertices that share a position but are stored apart, as along the texture seam, must count
    // as one here; otherwise the seam's edges would each be used once and look open.
    const auto welded = Weld(g().positions);
    std::map<std::pair<int, int>, int> edges;
    const Vector3 centre{0, 0.8f, 0};
    for (std::size_t i = 0; i < g().indices.size(); i += 3) {
        const int v[3] = {welded[g().indices[i]], welded[g().indices[i + 1]], welded[g().indices[i + 2]]};
        // The smaller index goes first, so that neighbours running along an edge in opposite
        // directions hit the same entry: 7-3 and 3-7 both count for 3-7.
        for (int k = 0; k < 3; ++k) ++edges[{std::min(v[k], v[(k + 1) % 3]), std::max(v[k], v[(k + 1) % 3])}];
        const Vector3 a = g().positions[g().indices[i]], b = g().positions[g().indices[i + 1]],
                      c = g().positions[g().indices[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // A triangle without area has a zero cross product and so no direction to test.
        ASSERT_GT(face.SqrMagnitude(), 0) << "degenerate triangle " << i / 3;
        EXPECT_GT(Vector3::Dot(face, (a + b + c) * (1.0f / 3) - centre), 0) << "triangle " << i / 3;
    }
    for (const auto& [edge, uses] : edges) EXPECT_EQ(uses, 2) << edge.first << "-" << edge.second;
    for (int v = 0; v < g().VertexCount(); ++v) {
        EXPECT_NEAR(g().normals[v].Magnitude(), 1, 1e-4f);
        EXPECT_GT(Vector3::Dot(g().normals[v], g().positions[v] - centre), 0) << "vertex " << v;
        EXPECT_NEAR(Vector3::Dot(g().normals[v], {g().tangents[v].x, g().tangents[v].y, g().tangents[v].z}),
                    0, 1e-3f);
        EXPECT_TRUE(g().uvs[v].x >= 0 && g().uvs[v].x <= 1 && g().uvs[v].y >= 0 && g().uvs[v].y <= 1) << v;
    }
}

TEST_F(BodyTest, IsAGumdropNotABall) {
    float top = 0, widest = 0, widestAt = 0;
    for (const auto& p : g().positions) {
        top = std::max(top, p.y);
        // Only the +x side is searched, so `widest` is a half width and is doubled below. For a
        // height of 1.5 the full width would have to stay under 1.95.
        if (p.x > widest) widest = p.x, widestAt = p.y;
    }
    EXPECT_NEAR(top, kBodyHeight, 0.01f);
    EXPECT_LT(widestAt, top / 2);  // wider at the bottom half
    EXPECT_LT(widest * 2, top * 1.3f);
}

// Each vertex has four bone slots. Even a slot with zero weight must hold a valid bone index.
TEST_F(BodyTest, SkinWeightsSumToOneOnKnownBones) {
    ASSERT_EQ(g().joints.size(), g().positions.size());
    for (int v = 0; v < g().VertexCount(); ++v) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(g().joints[v][k], 0);
            EXPECT_LT(g().joints[v][k], static_cast<int>(body().bones.size()));
            EXPECT_GE(g().weights[v][k], 0);
            sum += g().weights[v][k];
        }
        EXPECT_NEAR(sum, 1, 1e-5f) << v;
    }
    // Bottom and top follow different bones, so the body can squash and lean.
    EXPECT_NE(g().joints[FindKeyPoint(body(), "TopHead").vertexIndex][0],
              g().joints[FindKeyPoint(body(), "Bottom").vertexIndex][0]);
}

// Morph positions are offsets from the rest shape, so a zero offset means the vertex stays put.
// The height and depth limits apply to the rest position of a vertex, not to where the morph takes
// it.
TEST_F(BodyTest, FaceShapesMoveOnlyTheirRegionOfTheFront) {
    struct Case {
        const char* name;
        float low, high;  // heights the shape may touch
    };
    const Case cases[] = {
        {"JawOpen", kMouthHeight - 0.6f, kMouthHeight + 0.5f},
        {"Smile", kMouthHeight - 0.3f, kMouthHeight + 0.3f},
        {"Blink", kEyeHeight - 0.1f, kEyeHeight + 0.5f},
    };
    // The cases are matched to the morphs by index, so this table must keep the order in which the
    // body stores them.
    ASSERT_EQ(g().morphs.size(), std::size(cases));
    for (std::size_t m = 0; m < std::size(cases); ++m) {
        const auto& morph = g().morphs[m];
        EXPECT_EQ(morph.name, cases[m].name);
        ASSERT_EQ(morph.positions.size(), g().positions.size());
        int moved = 0;
        for (int v = 0; v < g().VertexCount(); ++v) {
            if (morph.positions[v].SqrMagnitude() == 0) {
                // A vertex that doesn't move must keep its normal too, or shading would change
                // outside the shape's region.
                EXPECT_EQ(morph.normals[v].SqrMagnitude(), 0) << cases[m].name << " vertex " << v;
                continue;
            }
            ++moved;
            const auto& p = g().positions[v];
            EXPECT_GT(p.z, 0.15f) << cases[m].name << " moves the back, vertex " << v;
            EXPECT_TRUE(p.y > cases[m].low && p.y < cases[m].high) << cases[m].name << " at height " << p.y;
        }
        // Without this count, a morph that moves nothing would pass the checks above.
        EXPECT_GT(moved, 10) << cases[m].name;
    }
}

// The springs lie in one flat array with chunkSize slots per vertex: with 8 slots, vertex 3 would
// own entries 24 to 31. Slots that aren't set are skipped. The stored offsets and lengths must
// match the rest positions, so the springs are at their natural length in the undeformed body.
TEST_F(BodyTest, SpringsHoldTheRestShapeAndJoinedVerticesMoveAsOne) {
    const auto& soft = body().soft;
    const int count = g().VertexCount();
    ASSERT_EQ(soft.data.size(), static_cast<std::size_t>(count * soft.chunkSize));
    ASSERT_EQ(soft.joinedVertices.size(), static_cast<std::size_t>(count));
    ASSERT_EQ(soft.staticity.size(), static_cast<std::size_t>(count));
    int joinedPairs = 0;
    for (int v = 0; v < count; ++v) {
        int used = 0;
        for (int s = 0; s < soft.chunkSize; ++s) {
            const auto& slot = soft.data[v * soft.chunkSize + s];
            if (!slot.set) continue;
            ++used;
            ASSERT_TRUE(slot.vertexIndex >= 0 && slot.vertexIndex < count);
            const Vector3 offset = g().positions[slot.vertexIndex] - g().positions[v];
            EXPECT_NEAR((slot.offset - offset).Magnitude(), 0, 1e-6f);
            EXPECT_NEAR(slot.distance, offset.Magnitude(), 1e-6f);
            // Rules out springs between vertices at the same position, which would have no
            // direction.
            EXPECT_GT(slot.distance, 0);
        }
        EXPECT_GE(used, 3) << v;
        for (int other : soft.joinedVertices[v]) {
            ++joinedPairs;
            EXPECT_EQ(g().positions[other], g().positions[v]);
            // Joined vertices must have the same spring targets slot by slot, because different
            // pulls would tear the surface open where they meet.
            for (int s = 0; s < soft.chunkSize; ++s)
                EXPECT_EQ(soft.data[other * soft.chunkSize + s].vertexIndex,
                          soft.data[v * soft.chunkSize + s].vertexIndex);
        }
        EXPECT_TRUE(soft.staticity[v] >= 0 && soft.staticity[v] <= 1);
    }
    EXPECT_GT(joinedPairs, 0);  // the seam and the poles
    EXPECT_EQ(soft.staticity[FindKeyPoint(body(), "Bottom").vertexIndex], 1);
    EXPECT_EQ(soft.staticity[FindKeyPoint(body(), "TopHead").vertexIndex], 0);
    EXPECT_LT(soft.staticity[FindKeyPoint(body(), "Mouth").vertexIndex], 0.9f);  // the face can be grabbed
}

TEST_F(BodyTest, KeyPointsSitWhereTheirPartsGo) {
    struct Case {
        const char* name;
        float x, y;
    };
    const Case cases[] = {{"EyeLeft", kEyeSpacing, kEyeHeight},
                          {"EyeRight", -kEyeSpacing, kEyeHeight},
                          {"Mouth", 0, kMouthHeight},
                          {"Nose", 0, (kEyeHeight + kMouthHeight) / 2}};
    // A key point is an existing vertex, so it can only lie near the wanted spot; hence the
    // tolerance of 0.07. The z check makes sure it is on the front and not at the same height on
    // the back.
    for (const auto& c : cases) {
        const auto& p = g().positions[FindKeyPoint(body(), c.name).vertexIndex];
        EXPECT_NEAR(p.x, c.x, 0.07f) << c.name;
        EXPECT_NEAR(p.y, c.y, 0.07f) << c.name;
        EXPECT_GT(p.z, 0.5f) << c.name;
    }
    std::set<std::string> names;
    // insert reports false for a name already present, so a duplicate fails here.
    for (const auto& point : body().keyPoints) EXPECT_TRUE(names.insert(point.name).second) << point.name;
}

// Measures the eye's height as the largest y difference over pairs of vertices, once at rest and
// once with the Blink offsets fully added. An eye 0.4 high must shrink to less than 0.06.
TEST_F(BodyTest, EyesCloseWhenBlinking) {
    const Geometry eye = MakeEye();
    ASSERT_EQ(eye.morphs.size(), 1u);
    EXPECT_EQ(eye.morphs[0].name, "Blink");
    float open = 0, closed = 0;
    for (int v = 0; v < eye.VertexCount(); ++v) {
        for (int w = 0; w < eye.VertexCount(); ++w) {
            open = std::max(open, eye.positions[v].y - eye.positions[w].y);
            closed = std::max(closed, (eye.positions[v] + eye.morphs[0].positions[v]).y -
                                          (eye.positions[w] + eye.morphs[0].positions[w]).y);
        }
    }
    EXPECT_LT(closed, open * 0.15f);
}

}  // namespace

#include "pet_content/body.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

namespace PetContent {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kColumns = 48, kRows = 36;
// Enough for the six neighbours of a grid vertex; pole vertices keep an even spread of theirs.
constexpr int kChunkSize = 8;

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A bump of width sigma, exactly zero beyond three sigmas so that a shape touches only its region.
float Bump(float distanceSquared, float sigma) {
    if (distanceSquared >= 9 * sigma * sigma) return 0;
    const float fade = 1 - Smooth(4 * sigma * sigma, 9 * sigma * sigma, distanceSquared);
    return std::exp(-distanceSquared / (2 * sigma * sigma)) * fade;
}

float FrontDistanceSquared(Vector3 p, float x, float y) {
    return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
}

// Only the front half of the body takes face shapes.
float FrontMask(Vector3 p) {
    return Smooth(0.15f, 0.45f, p.z);
}

std::vector<Bone> Skeleton() {
    return {{"Root", -1, {0, 0, 0}},
            {"Body", 0, {0, 0.1f, 0}},
            {"Spine", 1, {0, 0.7f, 0}},
            {"Top", 2, {0, 0.6f, 0}}};
}

void Skin(Geometry& g) {
    // Heights of Body, Spine and Top; Root moves the whole pet and holds no vertices.
    const float heights[] = {0.1f, 0.8f, 1.4f};
    for (const auto& p : g.positions) {
        std::array<int, 4> joints{1, 0, 0, 0};
        std::array<float, 4> weights{1, 0, 0, 0};
        if (p.y > heights[2]) {
            joints[0] = 3;
        } else if (p.y > heights[0]) {
            const int lower = p.y > heights[1] ? 1 : 0;
            const float s = Smooth(heights[lower], heights[lower + 1], p.y);
            joints = {lower + 1, lower + 2, 0, 0};
            weights = {1 - s, s, 0, 0};
            if (weights[1] > weights[0]) {
                std::swap(joints[0], joints[1]);
                std::swap(weights[0], weights[1]);
            }
        }
        g.joints.push_back(joints);
        g.weights.push_back(weights);
    }
}

MorphTarget Shape(const Geometry& g, std::string name, const std::function<Vector3(Vector3)>& delta) {
    MorphTarget morph{std::move(name), {}, {}};
    Geometry moved = g;
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        morph.positions.push_back(delta(g.positions[i]));
        moved.positions[i] += morph.positions.back();
    }
    ComputeNormalsAndTangents(moved);
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        const bool still = morph.positions[i].SqrMagnitude() == 0;
        // Normals of vertices next to the region turn a little too; those that did not move keep theirs.
        morph.normals.push_back(still ? Vector3::Zero() : moved.normals[i] - g.normals[i]);
    }
    return morph;
}

using ShapeFunction = std::function<Vector3(Vector3)>;

std::vector<std::pair<std::string, ShapeFunction>> FaceShapes() {
    return {
        {"JawOpen",
         [](Vector3 p) {
             // The mouth opens by stretching its region away from the lips' line, the jaw further.
             const float dy = p.y - kMouthHeight;
             const float falloff =
                 Bump(FrontDistanceSquared(p, 0, kMouthHeight - 0.03f), 0.16f) * FrontMask(p);
             const float stretch = dy < 0 ? 1.1f : 0.35f;
             return Vector3{0, dy * stretch * falloff, -0.04f * falloff};
         }},
        {"Smile",
         [](Vector3 p) {
             Vector3 d = Vector3::Zero();
             for (float side : {-1.0f, 1.0f}) {
                 const float falloff =
                     Bump(FrontDistanceSquared(p, side * 0.2f, kMouthHeight), 0.09f) * FrontMask(p);
                 d += Vector3{side * 0.025f, 0.035f, 0.01f} * falloff;
             }
             return d;
         }},
        {"Blink",
         [](Vector3 p) {
             // The lids above the eyes come down a little; the eyes close by their own shape.
             Vector3 d = Vector3::Zero();
             for (float side : {-1.0f, 1.0f}) {
                 const float falloff =
                     Bump(FrontDistanceSquared(p, side * kEyeSpacing, kEyeHeight + 0.2f), 0.08f) *
                     FrontMask(p);
                 d += Vector3{0, -0.05f, 0.0f} * falloff;
             }
             return d;
         }},
    };
}

void AddFaceShapes(Geometry& g, const std::map<std::string, ShapeFunction>& replaced = {}) {
    for (const auto& [name, delta] : FaceShapes()) {
        auto own = replaced.find(name);
        g.morphs.push_back(Shape(g, name, own == replaced.end() ? delta : own->second));
    }
}

int NearestFrontVertex(const Geometry& g, float x, float y) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < g.VertexCount(); ++i) {
        if (g.positions[i].z <= 0) continue;
        const float d = FrontDistanceSquared(g.positions[i], x, y);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

int ExtremeVertex(const Geometry& g, bool top) {
    int best = 0;
    for (int i = 1; i < g.VertexCount(); ++i)
        if (top ? g.positions[i].y > g.positions[best].y : g.positions[i].y < g.positions[best].y) best = i;
    return best;
}

}  // namespace

SoftBodyData ConnectAlongEdges(const Geometry& g, const std::function<float(Vector3)>& staticity) {
    const int count = g.VertexCount();
    const auto welded = Weld(g.positions);
    // Neighbours between welded positions, each named by its lowest vertex index, so that every
    // copy of a seam or pole vertex has the same springs and moves as one.
    std::vector<std::set<int>> neighbours(count);
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = welded[g.indices[i + k]], b = welded[g.indices[i + (k + 1) % 3]];
            if (a == b) continue;
            neighbours[a].insert(b);
            neighbours[b].insert(a);
        }
    SoftBodyData soft;
    soft.chunkSize = kChunkSize;
    soft.data.resize(static_cast<std::size_t>(count) * kChunkSize);
    soft.joinedVertices.resize(count);
    std::vector<std::vector<int>> copies(count);
    for (int v = 0; v < count; ++v) copies[welded[v]].push_back(v);
    for (int v = 0; v < count; ++v) {
        for (int other : copies[welded[v]])
            if (other != v) soft.joinedVertices[v].push_back(other);
        const std::vector<int> all(neighbours[welded[v]].begin(), neighbours[welded[v]].end());
        const std::size_t used = std::min<std::size_t>(all.size(), kChunkSize);
        for (std::size_t s = 0; s < used; ++s) {
            const int n = all[s * all.size() / used];
            auto& slot = soft.data[static_cast<std::size_t>(v) * kChunkSize + s];
            slot.set = true;
            slot.vertexIndex = n;
            slot.offset = g.positions[n] - g.positions[v];
            slot.distance = slot.offset.Magnitude();
        }
    }
    for (const auto& p : g.positions) soft.staticity.push_back(staticity(p));
    return soft;
}

Vector3 BodySurface(float u, float v) {
    const float theta = std::clamp(v, 0.0f, 1.0f) * kPi, phi = 2 * kPi * (u - 0.5f);
    const float ys = -std::cos(theta), rs = std::sin(theta);
    float y, r;
    if (ys < 0) {
        // A full, flat-ish bottom.
        y = ys * 0.55f;
        r = std::pow(std::max(rs, 0.0f), 0.6f) * 1.06f;
    } else {
        // A taller dome, narrowing towards the top: the gumdrop.
        y = ys * 1.25f;
        r = rs * (1.06f - 0.16f * ys * ys);
    }
    return {r * std::sin(phi), y + 0.55f, 0.9f * r * std::cos(phi)};
}

Body MakeBody() {
    Body body;
    body.geometry = PoleSurface(kColumns, kRows, BodySurface);
    body.bones = Skeleton();
    Skin(body.geometry);
    AddFaceShapes(body.geometry);
    // The bottom rests on the floor: fixed where it touches, easing to free up the sides.
    body.soft = ConnectAlongEdges(body.geometry, [](Vector3 p) { return 1 - Smooth(0.04f, 0.45f, p.y); });
    const auto& g = body.geometry;
    body.keyPoints = {
        {"TopHead", ExtremeVertex(g, true)},
        {"Bottom", ExtremeVertex(g, false)},
        {"EyeLeft", NearestFrontVertex(g, kEyeSpacing, kEyeHeight)},
        {"EyeRight", NearestFrontVertex(g, -kEyeSpacing, kEyeHeight)},
        {"BrowLeft", NearestFrontVertex(g, kEyeSpacing, kEyeHeight + 0.27f)},
        {"BrowRight", NearestFrontVertex(g, -kEyeSpacing, kEyeHeight + 0.27f)},
        {"Nose", NearestFrontVertex(g, 0, (kEyeHeight + kMouthHeight) / 2)},
        {"Mouth", NearestFrontVertex(g, 0, kMouthHeight)},
        {"TopJaw", NearestFrontVertex(g, 0, kMouthHeight + 0.03f)},
        {"BottomJaw", NearestFrontVertex(g, 0, kMouthHeight - 0.08f)},
        {"Mustache", NearestFrontVertex(g, 0, kMouthHeight + 0.1f)},
        {"Beard", NearestFrontVertex(g, 0, kMouthHeight - 0.22f)},
        {"Chin", NearestFrontVertex(g, 0, kMouthHeight - 0.3f)},
        {"Accessory", NearestFrontVertex(g, 0, kEyeHeight)},
    };
    return body;
}

const BodyKeyPoint& FindKeyPoint(const Body& body, const std::string& name) {
    for (const auto& point : body.keyPoints)
        if (point.name == name) return point;
    throw std::out_of_range("no key point " + name);
}

Vector3 FrontPoint(float x, float y, float lift) {
    // The body's height grows with v, so v is found by halving; then the angle round the body.
    float low = 0, high = 1;
    for (int i = 0; i < 40; ++i) {
        const float mid = (low + high) / 2;
        (BodySurface(0.5f, mid).y < y ? low : high) = mid;
    }
    const float v = (low + high) / 2;
    const float radius = BodySurface(0.75f, v).x;  // u = 0.75: the side, where x is the radius
    const float phi = std::asin(std::clamp(x / radius, -1.0f, 1.0f));
    const float u = 0.5f + phi / (2 * kPi);
    const float step = 1e-3f;
    const Vector3 p = BodySurface(u, v);
    const Vector3 du = BodySurface(u + step, v) - BodySurface(u - step, v);
    const Vector3 dv = BodySurface(u, v + step) - BodySurface(u, v - step);
    return p + Vector3::Normalize(Vector3::Cross(du, dv)) * lift;
}

Geometry FacePatch(int columns, int rows, const std::function<Vector2(float s, float w)>& place, float lift,
                   const std::map<std::string, std::function<Vector3(Vector3)>>& ownShapes) {
    Geometry g;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float s = static_cast<float>(c) / static_cast<float>(columns);
            const float w = static_cast<float>(r) / static_cast<float>(rows);
            const Vector2 xy = place(s, w);
            g.positions.push_back(FrontPoint(xy.x, xy.y, lift));
            g.uvs.push_back({s, w});
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            g.indices.insert(g.indices.end(), {a, b, e, a, e, d});
        }
    // Fronts face out of the body (+z).
    Vector3 facing = Vector3::Zero();
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
        facing += Vector3::Cross(g.positions[g.indices[i + 1]] - g.positions[g.indices[i]],
                                 g.positions[g.indices[i + 2]] - g.positions[g.indices[i]]);
    if (facing.z < 0)
        for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
            std::swap(g.indices[i + 1], g.indices[i + 2]);
    ComputeNormalsAndTangents(g);
    Skin(g);
    AddFaceShapes(g, ownShapes);
    return g;
}

Geometry MakeEye() {
    const Vector3 radii{0.15f, 0.18f, 0.06f};
    Geometry eye = Ellipsoid({0, 0, 0.01f}, radii, 24, 16);
    // Painted from the front: the iris picture lies flat over the eye.
    for (std::size_t i = 0; i < eye.positions.size(); ++i)
        eye.uvs[i] = {eye.positions[i].x / (2 * radii.x) + 0.5f, eye.positions[i].y / (2 * radii.y) + 0.5f};
    ComputeNormalsAndTangents(eye);
    MorphTarget blink{"Blink", {}, {}};
    const float closedAt = -0.1f * radii.y;
    for (const auto& p : eye.positions) {
        // Shut flat and pressed back into the body, where the lid line covers it.
        blink.positions.push_back({0, (closedAt - p.y) * 0.95f, -0.03f - p.z});
        blink.normals.push_back(Vector3::Zero());
    }
    eye.morphs.push_back(std::move(blink));
    return eye;
}

}  // namespace PetContent

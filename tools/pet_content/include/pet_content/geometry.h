#pragma once
// Triangle geometry as the content generator builds it, in glTF's coordinates (right-handed, y up,
// the pet's front towards +z, counter-clockwise fronts). Surfaces are grids over (u, v): u runs
// round a closed loop, v runs from one pole to the other (or round a second loop for a torus), so
// every surface made here is closed. The seam column and the pole rows repeat vertices so that
// texture coordinates stay continuous; Weld() tells which vertices share a position.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace PetContent {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

struct MorphTarget {
    std::string name;
    std::vector<Vector3> positions;  // offsets, one per vertex
    std::vector<Vector3> normals;    // offsets, one per vertex
};

struct Geometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    // Up to four joints a vertex; empty when not skinned.
    std::vector<std::array<int, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<MorphTarget> morphs;

    int VertexCount() const { return static_cast<int>(positions.size()); }
    // Appends `other` (joints and morphs are not carried over).
    void Append(const Geometry& other);
};

// (u, v) in [0, 1]² → a point. For a pole surface v = 0 and v = 1 must map to one point each.
using SurfaceFunction = std::function<Vector3(float u, float v)>;

// Columns round u (the seam repeated), rows from pole to pole; pole rows become triangle fans.
Geometry PoleSurface(int columns, int rows, const SurfaceFunction& f);
// Both directions closed loops.
Geometry TorusSurface(int columns, int rows, const SurfaceFunction& f);

// Smooth normals over welded positions, area weighted; tangents along +u.
void ComputeNormalsAndTangents(Geometry& geometry);

// For every vertex the lowest index at the same position (within 1e-5).
std::vector<int> Weld(const std::vector<Vector3>& positions);

// Common shapes, all closed.
Geometry Ellipsoid(Vector3 center, Vector3 radii, int columns = 24, int rows = 16);
// A radius profile r(t) along y from `bottom` to `top` (t = 0..1), r(0) = r(1) = 0 for closure.
Geometry Lathe(Vector3 base, float height, const std::function<float(float t)>& radius, int columns = 24,
               int rows = 20, float depthScale = 1);
// A tube along a path p(t) with radius r(t) (zero at both ends), round in the plane across the path.
Geometry Tube(const std::function<Vector3(float t)>& path, const std::function<float(float t)>& radius,
              int columns = 12, int rows = 24);
Geometry Torus(Vector3 center, float ringRadius, float tubeRadius, int columns = 32, int rows = 12);
// A box with rounded edges: a superellipsoid of exponent `roundness` (small: boxy).
Geometry RoundedBox(Vector3 center, Vector3 halfSize, float roundness = 0.25f, int columns = 24,
                    int rows = 16);

// Moves and turns: rotation about y by `yawDegrees`, then about x by `pitchDegrees`, then offset.
void Transform(Geometry& geometry, float yawDegrees, float pitchDegrees, Vector3 offset);

}  // namespace PetContent

/*
 * Builds closed triangle meshes by sampling a shape function over a grid of (u, v) values. Each
 * shape supplies just that function; PoleSurface or TorusSurface turns it into vertices, UVs and
 * triangles, settles the winding and then derives normals and tangents. The grid doubles its seam
 * column so that UVs can run from 0 to 1, and Weld pairs those points up again so that shading
 * shows no seam. Append and Transform work on finished meshes, to merge and place them.
 */
#include "pet_content/geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace PetContent {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Vertices lie row by row with columns + 1 in each row, because the seam column is doubled: with 8
// columns, row 2, column 3 is 2 * 9 + 3 = 21.
int GridIndex(int columns, int row, int column) {
    return row * (columns + 1) + column;
}

// Counter-clockwise fronts outside: a closed surface wound the other way has a negative volume.
void OrientOutwards(Geometry& g) {
    // Each triangle spans a tetrahedron with the origin, and the triple products add up to six
    // times the signed volume. Only the sign matters, so nothing is divided. The surface must be
    // closed, or the sum would depend on where the origin lies.
    double volume = 0;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const auto& a = g.positions[g.indices[i]];
        const auto& b = g.positions[g.indices[i + 1]];
        const auto& c = g.positions[g.indices[i + 2]];
        volume += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    if (volume < 0)
        for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
            std::swap(g.indices[i + 1], g.indices[i + 2]);
}

// Expects a unit n. Near-vertical normals switch to the x axis, since crossing n with an almost
// parallel axis would leave next to nothing to normalize.
Vector3 AnyPerpendicular(Vector3 n) {
    Vector3 axis = std::fabs(n.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Normalize(Vector3::Cross(axis, n));
}

// Turns about y first and then about x; the order matters. A yaw of 90 takes +z to +x, and a pitch
// of 90 takes +y to +z.
Vector3 Rotate(Vector3 v, float yawDegrees, float pitchDegrees) {
    const float yaw = yawDegrees * kPi / 180, pitch = pitchDegrees * kPi / 180;
    Vector3 a{v.x * std::cos(yaw) + v.z * std::sin(yaw), v.y, -v.x * std::sin(yaw) + v.z * std::cos(yaw)};
    return {a.x, a.y * std::cos(pitch) - a.z * std::sin(pitch),
            a.y * std::sin(pitch) + a.z * std::cos(pitch)};
}

}  // namespace

void Geometry::Append(const Geometry& other) {
    // Must be read before the inserts: with 4 vertices already here, index 2 of the other mesh
    // becomes 6.
    const int base = VertexCount();
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    tangents.insert(tangents.end(), other.tangents.begin(), other.tangents.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (int index : other.indices) indices.push_back(base + index);
}

// Needs at least 2 rows, because the first and last bands are fans around different poles.
Geometry PoleSurface(int columns, int rows, const SurfaceFunction& f) {
    Geometry g;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            // Pole vertices sit between their two neighbours' columns, so each fan's UVs stay tidy.
            const bool pole = r == 0 || r == rows;
            // With 8 columns, pole vertex 3 gets u = 3.5 / 8 = 0.4375. The last pole vertex would
            // pass 1 and is clamped, but no triangle uses it.
            const float u = (static_cast<float>(c) + (pole ? 0.5f : 0.0f)) / static_cast<float>(columns);
            // Poles ask f for u = 0 throughout, so the whole row falls on one point. The seam
            // column asks for u = 1, where f must return to its u = 0 point to within Weld's
            // tolerance.
            g.positions.push_back(f(pole ? 0.0f : static_cast<float>(c) / static_cast<float>(columns), v));
            g.uvs.push_back({std::min(u, 1.0f), v});
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int a = GridIndex(columns, r, c), b = GridIndex(columns, r, c + 1);
            const int d = GridIndex(columns, r + 1, c), e = GridIndex(columns, r + 1, c + 1);
            // Beside a pole, one half of each quad would have two corners on the same point, so
            // just the half with real area is kept.
            if (r == 0) {
                g.indices.insert(g.indices.end(), {a, e, d});
            } else if (r == rows - 1) {
                g.indices.insert(g.indices.end(), {a, b, d});
            } else {
                g.indices.insert(g.indices.end(), {a, b, e, a, e, d});
            }
        }
    // The winding must be settled first, because the normals take their direction from it.
    OrientOutwards(g);
    ComputeNormalsAndTangents(g);
    return g;
}

Geometry TorusSurface(int columns, int rows, const SurfaceFunction& f) {
    Geometry g;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            // The last column and row reuse parameter 0, so both seams close exactly, while the
            // UVs still reach 1.
            g.positions.push_back(f(c == columns ? 0.0f : u, r == rows ? 0.0f : v));
            g.uvs.push_back({u, v});
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int a = GridIndex(columns, r, c), b = GridIndex(columns, r, c + 1);
            const int d = GridIndex(columns, r + 1, c), e = GridIndex(columns, r + 1, c + 1);
            g.indices.insert(g.indices.end(), {a, b, e, a, e, d});
        }
    // A torus's volume is positive when wound outwards too.
    OrientOutwards(g);
    ComputeNormalsAndTangents(g);
    return g;
}

// Gives each vertex the index of the first earlier vertex within 1e-5 of it, or its own index if
// there is none.
std::vector<int> Weld(const std::vector<Vector3>& positions) {
    // Positions rounded to a 1e-5 grid; neighbouring cells are checked so that rounding never
    // splits two equal points.
    std::map<std::tuple<long, long, long>, std::vector<int>> cells;
    // A coordinate of 0.00012 falls in cell 12. Where long has 32 bits, coordinates must stay
    // below about 21,474 to fit.
    auto key = [](Vector3 p) {
        return std::tuple<long, long, long>{std::lround(p.x * 1e5), std::lround(p.y * 1e5),
                                            std::lround(p.z * 1e5)};
    };
    std::vector<int> result(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto [x, y, z] = key(positions[i]);
        int found = static_cast<int>(i);
        for (long dx = -1; dx <= 1 && found == static_cast<int>(i); ++dx)
            for (long dy = -1; dy <= 1 && found == static_cast<int>(i); ++dy)
                for (long dz = -1; dz <= 1 && found == static_cast<int>(i); ++dz) {
                    auto cell = cells.find({x + dx, y + dy, z + dz});
                    if (cell == cells.end()) continue;
                    for (int other : cell->second)
                        if (Vector3::SqrMagnitude(positions[other] - positions[i]) <= 1e-10f) {
                            found = other;
                            break;
                        }
                }
        result[i] = found;
        // Only first-comers are stored, so a result always names a vertex that maps to itself, and
        // chains cannot form.
        if (found == static_cast<int>(i)) cells[{x, y, z}].push_back(found);
    }
    return result;
}

// Rebuilds both arrays from positions, UVs and indices, so it has to run again after any of these
// change. Normals are summed per welded point, but tangents per vertex, because the two sides of a
// seam have different UVs.
void ComputeNormalsAndTangents(Geometry& g) {
    const auto welded = Weld(g.positions);
    std::vector<Vector3> normals(g.positions.size(), Vector3::Zero());
    std::vector<Vector3> tangents(g.positions.size(), Vector3::Zero());
    std::vector<Vector3> bitangents(g.positions.size(), Vector3::Zero());
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const int ia = g.indices[i], ib = g.indices[i + 1], ic = g.indices[i + 2];
        const Vector3 e1 = g.positions[ib] - g.positions[ia], e2 = g.positions[ic] - g.positions[ia];
        const Vector3 area = Vector3::Cross(e1, e2);  // twice the area, outwards
        // The cross product is left unnormalized, so larger triangles weigh more in the shared
        // normal.
        for (int v : {ia, ib, ic}) normals[welded[v]] += area;
        const Vector2 d1 = g.uvs[ib] - g.uvs[ia], d2 = g.uvs[ic] - g.uvs[ia];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle without UV area has no tangent direction, though it has already counted
        // towards the normals.
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        // Solves e1 = t * d1.x + b * d1.y and the same for e2. With d1 = (0.5, 0) and d2 = (0,
        // 0.5), det is 0.25 and t is 2 * e1: the change in position over a full unit of u.
        const Vector3 t = (e1 * d2.y - e2 * d1.y) * inv;
        const Vector3 b = (e2 * d1.x - e1 * d2.x) * inv;
        for (int v : {ia, ib, ic}) {
            tangents[v] += t;
            bitangents[v] += b;
        }
    }
    g.normals.assign(g.positions.size(), Vector3::Up());
    g.tangents.assign(g.positions.size(), Vector4(1, 0, 0, 1));
    for (std::size_t v = 0; v < g.positions.size(); ++v) {
        const Vector3 n = normals[welded[v]];
        g.normals[v] = n.SqrMagnitude() > 0 ? Vector3::Normalize(n) : Vector3::Up();
        // Takes out the part along the normal, so that the tangent lies in the surface; if little
        // remains, any perpendicular will do.
        Vector3 t = tangents[v] - g.normals[v] * Vector3::Dot(g.normals[v], tangents[v]);
        t = t.SqrMagnitude() > 1e-12f ? Vector3::Normalize(t) : AnyPerpendicular(g.normals[v]);
        // The sign lets a shader rebuild the bitangent as cross(normal, tangent) * w; it is -1
        // where the UVs are mirrored.
        const float w = Vector3::Dot(Vector3::Cross(g.normals[v], t), bitangents[v]) < 0 ? -1.0f : 1.0f;
        g.tangents[v] = Vector4(t.x, t.y, t.z, w);
    }
}

Geometry Ellipsoid(Vector3 center, Vector3 radii, int columns, int rows) {
    return PoleSurface(columns, rows, [=](float u, float v) {
        // v runs from the bottom pole to the top, and u = 0.5 gives phi = 0, which faces +z. The
        // seam is therefore at the back, at -z.
        const float theta = v * kPi, phi = 2 * kPi * (u - 0.5f);
        return center + Vector3{radii.x * std::sin(theta) * std::sin(phi), -radii.y * std::cos(theta),
                                radii.z * std::sin(theta) * std::cos(phi)};
    });
}

Geometry Lathe(Vector3 base, float height, const std::function<float(float)>& radius, int columns, int rows,
               float depthScale) {
    return PoleSurface(columns, rows, [=](float u, float v) {
        const float phi = 2 * kPi * (u - 0.5f);
        // Both ends are forced to zero to close the shape, so radius is never asked for its value
        // there.
        const float r = (v <= 0 || v >= 1) ? 0.0f : radius(v);
        return base + Vector3{r * std::sin(phi), v * height, r * depthScale * std::cos(phi)};
    });
}

Geometry Tube(const std::function<Vector3(float)>& path, const std::function<float(float)>& radius,
              int columns, int rows) {
    return PoleSurface(columns, rows, [=](float u, float v) {
        const float step = 1e-3f;
        const Vector3 p = path(v);
        // The direction comes from a small step to either side, cut to one side at the ends so
        // that path is never asked for a value outside 0..1.
        Vector3 along = path(std::min(v + step, 1.0f)) - path(std::max(v - step, 0.0f));
        along = along.SqrMagnitude() > 0 ? Vector3::Normalize(along) : Vector3::Right();
        // A frame that never flips for the gentle curves used here: "side" from the world's z.
        Vector3 side = Vector3::Cross(Vector3::Forward(), along);
        // A path running along z is parallel to Forward and gives no usable side, so Up takes
        // over.
        if (side.SqrMagnitude() < 1e-6f) side = Vector3::Cross(Vector3::Up(), along);
        side = Vector3::Normalize(side);
        const Vector3 up = Vector3::Cross(along, side);
        const float r = (v <= 0 || v >= 1) ? 0.0f : radius(v);
        const float phi = 2 * kPi * u;
        return p + (side * std::cos(phi) + up * std::sin(phi)) * r;
    });
}

Geometry Torus(Vector3 center, float ringRadius, float tubeRadius, int columns, int rows) {
    return TorusSurface(columns, rows, [=](float u, float v) {
        const float phi = 2 * kPi * u, theta = 2 * kPi * v;
        // The ring lies flat around the y axis. With radii 1 and 0.25 it reaches from 0.75 to
        // 1.25.
        const float ring = ringRadius + tubeRadius * std::cos(theta);
        return center + Vector3{ring * std::cos(phi), tubeRadius * std::sin(theta), ring * std::sin(phi)};
    });
}

Geometry RoundedBox(Vector3 center, Vector3 halfSize, float roundness, int columns, int rows) {
    // An exponent of 1 gives a plain ellipsoid, and smaller ones push the surface out towards the
    // box: at 0.5, 0.707 becomes 0.841. The sign is put back afterwards because pow of a negative
    // base with a fractional exponent is NaN.
    auto signedPow = [](float value, float e) { return std::copysign(std::pow(std::fabs(value), e), value); };
    return PoleSurface(columns, rows, [=](float u, float v) {
        const float theta = v * kPi, phi = 2 * kPi * (u - 0.5f);
        const float s = signedPow(std::sin(theta), roundness);
        return center + Vector3{halfSize.x * s * signedPow(std::sin(phi), roundness),
                                -halfSize.y * signedPow(std::cos(theta), roundness),
                                halfSize.z * s * signedPow(std::cos(phi), roundness)};
    });
}

// Rotation is about the origin, before the offset. Normals and tangents are directions, so they
// turn but do not move, and w stays because a rotation never mirrors.
void Transform(Geometry& g, float yawDegrees, float pitchDegrees, Vector3 offset) {
    for (auto& p : g.positions) p = Rotate(p, yawDegrees, pitchDegrees) + offset;
    for (auto& n : g.normals) n = Rotate(n, yawDegrees, pitchDegrees);
    for (auto& t : g.tangents) {
        const Vector3 r = Rotate({t.x, t.y, t.z}, yawDegrees, pitchDegrees);
        t = Vector4(r.x, r.y, r.z, t.w);
    }
}

}  // namespace PetContent

// Normals and tangents recomputed from a mesh's triangles (the soft body does this every step).
#include <cmath>

#include "engine/rendering/mesh.h"

namespace Engine {

namespace {
// The face normal's direction scaled by twice the area; front is counter-clockwise, which in
// this left-handed space is cross(c - a, b - a).
Vector3 AreaNormal(Vector3 a, Vector3 b, Vector3 c) {
    return Vector3::Cross(c - a, b - a);
}

// Replaces a vector that is too short to have a direction, or whose length is not finite, so that
// no division by zero or NaN reaches the result.
Vector3 UnitOr(Vector3 v, Vector3 fallback) {
    const float length = v.Magnitude();
    return length > 1e-20f && std::isfinite(length) ? v / length : fallback;
}
}  // namespace

// Adds up the face normals around each vertex and normalises the sum. The face normals are not
// unit length, so a large triangle counts for more than a small one. Vertices without a usable
// triangle get Vector3::Back().
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size());
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(_triangles[i]),
                   b = static_cast<std::size_t>(_triangles[i + 1]),
                   c = static_cast<std::size_t>(_triangles[i + 2]);
        // Vertices may have been replaced by a shorter list after the triangles were set. A
        // negative index becomes a huge unsigned value and is skipped here as well.
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
        const Vector3 n = AreaNormal(_vertices[a], _vertices[b], _vertices[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = UnitOr(n, Vector3::Back());
    _normals = std::move(normals);
    ++_version;
}

// Derives each vertex's tangent from the direction in which u grows over its triangles, with the
// bitangent's side in w. It reads the normals, so recompute those first when both are needed.
void Mesh::RecalculateTangents() {
    const std::size_t count = _vertices.size();
    // Without one UV per vertex there is no u direction to follow, so every vertex gets the same
    // default tangent.
    if (_uv.size() != count) {
        _tangents.assign(count, Vector4(1, 0, 0, 1));
        ++_version;
        return;
    }
    std::vector<Vector3> tan(count), bitan(count);
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(_triangles[i]),
                   b = static_cast<std::size_t>(_triangles[i + 1]),
                   c = static_cast<std::size_t>(_triangles[i + 2]);
        if (a >= count || b >= count || c >= count) continue;
        const Vector3 e1 = _vertices[b] - _vertices[a], e2 = _vertices[c] - _vertices[a];
        const Vector2 d1 = _uv[b] - _uv[a], d2 = _uv[c] - _uv[a];
        // Twice the signed area of the triangle in UV space. It is 0 when the three UVs lie on one
        // line, and such a triangle gives no direction and is skipped.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-20f) continue;
        const float r = 1.0f / det;
        // Solves e1 = s * d1.x + t * d1.y and e2 = s * d2.x + t * d2.y. For the quad's first
        // triangle d1 is (1, 0), d2 is (1, 1) and det is 1, so s = e1 = (1, 0, 0) and t = e2 - e1
        // = (0, 1, 0).
        const Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 t = (e2 * d1.x - e1 * d2.x) * r;
        for (std::size_t v : {a, b, c}) {
            tan[v] += s;
            bitan[v] += t;
        }
    }
    const bool haveNormals = _normals.size() == count;
    std::vector<Vector4> tangents(count);
    for (std::size_t v = 0; v < count; ++v) {
        const Vector3 n = haveNormals ? _normals[v] : Vector3::Back();
        // Gram-Schmidt: the part of the u direction that lies in the surface.
        Vector3 t = UnitOr(tan[v] - n * Vector3::Dot(n, tan[v]), {});
        // Reached when no triangle gave a direction or the direction runs along the normal. Any
        // vector across the normal will do; Right covers a normal parallel to Up, where the cross
        // product is zero.
        if (t == Vector3::Zero()) t = UnitOr(Vector3::Cross(n, Vector3::Up()), Vector3::Right());
        // Records whether the bitangent runs with or against cross(n, t), which tells mirrored UVs
        // from unmirrored ones.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bitan[v]) < 0 ? -1.0f : 1.0f;
        tangents[v] = Vector4(t.x, t.y, t.z, w);
    }
    _tangents = std::move(tangents);
    ++_version;
}

}  // namespace Engine

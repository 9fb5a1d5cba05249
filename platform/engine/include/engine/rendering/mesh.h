#pragma once
// Triangle meshes as data: per-vertex positions, normals, texture coordinates and colours, and
// triangles as indices into them. Every change bumps Version(), which the renderer compares to know
// when to upload the mesh again. Normals, UVs and colours are optional (absent: (0, 0, -1), (0, 0)
// and white); when given they must have one entry per vertex.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/objects/object.h"

namespace Engine {

class Mesh final : public Object {
  public:
    std::string Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& Vertices() const noexcept { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const noexcept { return _normals; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& Uv() const noexcept { return _uv; }
    void SetUv(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const noexcept { return _colors; }
    void SetColors(std::vector<Color> colors);
    // Three indices a triangle. Both faces are drawn.
    const std::vector<int>& Triangles() const noexcept { return _triangles; }
    // Throws System::ArgumentException for a count not a multiple of three or an index outside
    // the vertices.
    void SetTriangles(std::vector<int> triangles);

    std::uint32_t Version() const noexcept { return _version; }

    // A square of side 1 on the xy plane facing -z (towards a camera at the origin looking down
    // +z), UVs (0, 0) bottom-left to (1, 1) top-right.
    static std::shared_ptr<Mesh> Quad();

  private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<int> _triangles;
    std::uint32_t _version = 0;
};

}  // namespace Engine

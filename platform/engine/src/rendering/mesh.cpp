#include "engine/rendering/mesh.h"

#include <memory>

namespace Engine {

namespace {
void CheckPerVertex(std::size_t count, std::size_t vertices, const char* what) {
    if (count != 0 && count != vertices)
        throw System::ArgumentException(std::string("Mesh ") + what + " need one entry per vertex.");
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckPerVertex(normals.size(), _vertices.size(), "normals");
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    CheckPerVertex(uv.size(), _vertices.size(), "UVs");
    _uv = std::move(uv);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckPerVertex(colors.size(), _vertices.size(), "colours");
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) throw System::ArgumentException("Mesh triangles need three indices each.");
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= _vertices.size())
            throw System::ArgumentException("Mesh triangle index " + std::to_string(index) +
                                            " is outside the vertices.");
    _triangles = std::move(triangles);
    ++_version;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace Engine

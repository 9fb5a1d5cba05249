#include "rendering/gl/mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine::Gl {

namespace {
struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float normal[3];
};

std::vector<Vertex> Interleave(const Mesh& mesh) {
    const auto& positions = mesh.Vertices();
    const auto& uv = mesh.Uv();
    const auto& colors = mesh.Colors();
    const auto& normals = mesh.Normals();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector2 t = uv.empty() ? Vector2{} : uv[i];
        const Color c = colors.empty() ? Color::White() : colors[i];
        const Vector3 n = normals.empty() ? Vector3{0, 0, -1} : normals[i];
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                       {t.x, t.y},
                       {c.r, c.g, c.b, c.a},
                       {n.x, n.y, n.z}};
    }
    return vertices;
}

void Attribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : _meshes) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertices);
    glDeleteBuffers(1, &entry.indices);
    entry = {};
}

MeshBuffers MeshCache::Buffers(const std::shared_ptr<Mesh>& mesh) {
    auto& entry = _meshes[mesh.get()];
    const bool same = entry.vertexArray && entry.owner.lock() == mesh;
    if (same && entry.version == mesh->Version()) return {entry.vertexArray, entry.indexCount};
    if (!same) {
        if (entry.vertexArray) Free(entry);
        entry.owner = mesh;
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertices);
        glGenBuffers(1, &entry.indices);
    }
    glBindVertexArray(entry.vertexArray);
    const auto vertices = Interleave(*mesh);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, offsetof(Vertex, position));
    Attribute(1, 2, offsetof(Vertex, uv));
    Attribute(2, 4, offsetof(Vertex, color));
    Attribute(3, 3, offsetof(Vertex, normal));
    std::vector<GLuint> indices(mesh->Triangles().begin(), mesh->Triangles().end());
    // Vertices set after the triangles may have left some pointing past the end: draw nothing.
    if (std::any_of(indices.begin(), indices.end(), [&](GLuint i) { return i >= vertices.size(); }))
        indices.clear();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    entry.version = mesh->Version();
    entry.indexCount = static_cast<GLsizei>(indices.size());
    return {entry.vertexArray, entry.indexCount};
}

void MeshCache::Sweep() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        Free(it->second);
        it = _meshes.erase(it);
    }
}

}  // namespace Engine::Gl

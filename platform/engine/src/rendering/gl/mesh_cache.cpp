/*
 * Keeps GL copies of meshes and uploads them again only when their source has changed. Both
 * Buffers overloads find an entry by address, let Prepare check that it still belongs to the same
 * owner, and compare versions or stamps before uploading. Plain meshes are keyed by the mesh,
 * deformed ones by their owner. Uploads happen with the entry's vertex array bound, because it
 * records the attribute layout and index buffer. Sweep frees entries whose owner is gone.
 */
#include "rendering/gl/mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine::Gl {

namespace {
// Sixteen floats without padding, 64 bytes a vertex; the attribute pointers take their offsets
// from this layout.
struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float normal[3];
    float tangent[4];
};

// Attributes without one entry per vertex take their defaults (the vertices may have been set
// again since).
template <class T>
T At(const std::vector<T>& values, std::size_t i, std::size_t count, T absent) {
    return values.size() == count ? values[i] : absent;
}

// Deformed data replaces positions, normals and tangents, and its positions set the vertex count;
// UVs and colours still come from the mesh.
std::vector<Vertex> Interleave(const Mesh& mesh, const SkinnedVertices* deformed) {
    const auto& positions = deformed ? deformed->positions : mesh.Vertices();
    const auto& normals = deformed ? deformed->normals : mesh.Normals();
    const auto& tangents = deformed ? deformed->tangents : mesh.Tangents();
    const std::size_t count = positions.size();
    std::vector<Vertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = positions[i];
        const Vector2 t = At(mesh.Uv(), i, count, Vector2{});
        const Color c = At(mesh.Colors(), i, count, Color::White());
        const Vector3 n = At(normals, i, count, Vector3{0, 0, -1});
        const Vector4 g = At(tangents, i, count, Vector4{1, 0, 0, 1});
        vertices[i] = {
            {p.x, p.y, p.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}, {n.x, n.y, n.z}, {g.x, g.y, g.z, g.w}};
    }
    return vertices;
}

// Describes the buffer bound to GL_ARRAY_BUFFER and is recorded in the bound vertex array, so both
// must be bound beforehand.
void Attribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

void UploadVertices(GLuint buffer, const std::vector<Vertex>& vertices, GLsizeiptr& bytes, GLenum usage) {
    const auto size = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A deformed mesh of unchanged size is refilled in place: 100 vertices are 6400 bytes each
    // time. A new entry has 0 bytes recorded, so its first vertices go through glBufferData, which
    // allocates the storage.
    if (size == bytes && usage == GL_DYNAMIC_DRAW) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, size, vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, size, vertices.data(), usage);
        bytes = size;
    }
    Attribute(0, 3, offsetof(Vertex, position));
    Attribute(1, 2, offsetof(Vertex, uv));
    Attribute(2, 4, offsetof(Vertex, color));
    Attribute(3, 3, offsetof(Vertex, normal));
    Attribute(4, 4, offsetof(Vertex, tangent));
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : _meshes) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    glDeleteVertexArrays(1, &entry.buffers.vertexArray);
    glDeleteBuffers(1, &entry.vertices);
    glDeleteBuffers(1, &entry.indices);
    // The reset matters to Prepare and UploadVertices: a zero vertex array means no objects, and
    // zero bytes means no storage.
    entry = {};
}

bool MeshCache::Prepare(Entry& entry, std::weak_ptr<const void> owner) {
    // The map key is a bare address, which a new object can reuse once the old one is gone.
    // Comparing the weak pointers' ownership both ways tells the two apart, and an expired owner
    // never matches.
    const bool same = entry.buffers.vertexArray && !entry.owner.owner_before(owner) &&
                      !owner.owner_before(entry.owner) && !entry.owner.expired();
    if (same) return false;
    if (entry.buffers.vertexArray) Free(entry);
    entry.owner = std::move(owner);
    glGenVertexArrays(1, &entry.buffers.vertexArray);
    glGenBuffers(1, &entry.vertices);
    glGenBuffers(1, &entry.indices);
    return true;
}

// The entry's vertex array must be bound, as it stores the index buffer binding.
void MeshCache::UploadIndices(Entry& entry, const Mesh& mesh) {
    const auto vertexCount = static_cast<std::size_t>(mesh.VertexCount());
    std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
    // Starts every range at zero, which is what remains when the indices are rejected below.
    entry.buffers.subMeshes.assign(static_cast<std::size_t>(mesh.SubMeshCount()), {});
    // Vertices set after the triangles may have left some pointing past the end: draw nothing.
    if (std::any_of(indices.begin(), indices.end(), [&](GLuint i) { return i >= vertexCount; })) {
        indices.clear();
    } else {
        GLsizei first = 0;
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto count = static_cast<GLsizei>(mesh.GetTriangles(s).size());
            // Sub-meshes of 6 and 3 indices get the ranges {0, 6} and {6, 3}.
            entry.buffers.subMeshes[static_cast<std::size_t>(s)] = {first, count};
            first += count;
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    entry.mesh = &mesh;
    entry.version = mesh.Version();
}

const MeshBuffers& MeshCache::Buffers(const std::shared_ptr<Mesh>& mesh) {
    auto& entry = _meshes[mesh.get()];
    const bool fresh = Prepare(entry, mesh);
    if (!fresh && entry.version == mesh->Version()) return entry.buffers;
    glBindVertexArray(entry.buffers.vertexArray);
    UploadVertices(entry.vertices, Interleave(*mesh, nullptr), entry.vertexBytes, GL_STATIC_DRAW);
    UploadIndices(entry, *mesh);
    // Unbound so that later index buffer bindings cannot change this vertex array.
    glBindVertexArray(0);
    return entry.buffers;
}

const MeshBuffers& MeshCache::Buffers(const std::shared_ptr<Mesh>& mesh, const Object& owner,
                                      const SkinnedVertices& vertices, std::uint64_t stamp) {
    auto& entry = _meshes[&owner];
    const bool fresh = Prepare(entry, owner.weak_from_this());
    // Indices are uploaded again only for a new entry, another mesh or a new version. A new stamp
    // alone refills just the vertices, and a new version refills them too, since UVs and colours
    // come from the mesh.
    const bool topology = fresh || entry.mesh != mesh.get() || entry.version != mesh->Version();
    if (!topology && entry.stamp == stamp) return entry.buffers;
    glBindVertexArray(entry.buffers.vertexArray);
    UploadVertices(entry.vertices, Interleave(*mesh, &vertices), entry.vertexBytes, GL_DYNAMIC_DRAW);
    if (topology) UploadIndices(entry, *mesh);
    entry.stamp = stamp;
    glBindVertexArray(0);
    return entry.buffers;
}

// Needs the GL context current, as it deletes GL objects. References returned by Buffers for a
// swept entry end here.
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

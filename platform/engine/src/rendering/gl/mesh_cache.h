#pragma once
// Vertex arrays for the engine's meshes: attribute 0 position, 1 UV, 2 colour, 3 normal,
// 4 tangent, interleaved; one index buffer holding every sub-mesh's triangles in turn.
// Uploaded on first use and when the mesh's Version moves on; freed once the mesh is gone.
// A deformed mesh gets a vertex buffer per owner (its renderer), refilled in place whenever the
// deformation moves on, and freed once the owner is gone.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/rendering/mesh.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "rendering/gl/gl.h"

namespace Engine::Gl {

struct IndexRange {
    // In indices from the start of the buffer.
    GLsizei first = 0;
    GLsizei count = 0;
};

struct MeshBuffers {
    GLuint vertexArray = 0;
    // Per sub-mesh; all empty when the triangles do not fit the vertices.
    std::vector<IndexRange> subMeshes;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const MeshBuffers& Buffers(const std::shared_ptr<Mesh>& mesh);
    // `mesh`'s triangles, UVs and colours with `vertices` in place of its own; `stamp` tells when
    // they changed.
    const MeshBuffers& Buffers(const std::shared_ptr<Mesh>& mesh, const Object& owner,
                               const SkinnedVertices& vertices, std::uint64_t stamp);
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        const Mesh* mesh = nullptr;
        std::uint32_t version = 0;
        std::uint64_t stamp = 0;
        GLuint vertices = 0, indices = 0;
        GLsizeiptr vertexBytes = 0;
        MeshBuffers buffers;
    };
    static void Free(Entry& entry);
    // Makes the entry's objects on first use; true when they are new.
    static bool Prepare(Entry& entry, std::weak_ptr<const void> owner);
    static void UploadIndices(Entry& entry, const Mesh& mesh);

    std::map<const void*, Entry> _meshes;
};

}  // namespace Engine::Gl

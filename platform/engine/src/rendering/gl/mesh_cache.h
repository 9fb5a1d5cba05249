#pragma once
// Vertex arrays for the engine's meshes: attribute 0 position, 1 UV, 2 colour, 3 normal,
// interleaved.
// Uploaded on first use and when the mesh's Version moves on; freed once the mesh is gone.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/rendering/mesh.h"
#include "rendering/gl/gl.h"

namespace Engine::Gl {

struct MeshBuffers {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    MeshBuffers Buffers(const std::shared_ptr<Mesh>& mesh);
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        std::uint32_t version = 0;
        GLuint vertexArray = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    static void Free(Entry& entry);

    std::map<const Mesh*, Entry> _meshes;
};

}  // namespace Engine::Gl

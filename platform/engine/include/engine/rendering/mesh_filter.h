#pragma once
// The mesh an object's MeshRenderer draws. Clones share the mesh.
#include <memory>

#include "engine/objects/component.h"
#include "engine/rendering/mesh.h"

namespace Engine {

class MeshFilter final : public Cloneable<MeshFilter, Component> {
  public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace Engine

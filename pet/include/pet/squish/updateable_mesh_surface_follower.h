#pragma once
// A mesh drawn over the soft body (a face patch: the mouth, the eye lines, the cheeks) kept on the
// dented surface: each of its vertices moves as the point of the body's surface nearest to it at
// rest, the weighted offset of that triangle's corners. The patch is skinned to the body's bones,
// so the two share one bind space. Writes its own copy of the patch's mesh, every frame while the
// body moves and once more when it has stopped.
#include <array>
#include <memory>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/mesh.h"
#include "pet/squish/updateable_mesh.h"

namespace Game::Squishing {

class UpdateableMeshSurfaceFollower final : public Engine::Behaviour {
  public:
    // Scene field: the body the patch lies on.
    Engine::Ref<UpdateableMesh> _body;

    // Where a patch vertex is held: three body vertices and their weights.
    struct Hold {
        std::array<int, 3> corners{};
        Engine::Vector3 weights;
    };
    // One per patch vertex; empty until the body has started.
    const std::vector<Hold>& Holds() const noexcept { return _holds; }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void FindHolds(const UpdateableMesh& body);

    std::shared_ptr<Engine::Mesh> _mesh;
    std::vector<Engine::Vector3> _restVertices;
    std::vector<Hold> _holds;
    bool _moved = false;
};

}  // namespace Game::Squishing

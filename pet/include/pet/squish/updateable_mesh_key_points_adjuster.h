#pragma once
// Puts the key points' containers on the vertices they are attached to, every frame after the
// updates: where the vertex is drawn (squished, blend-shaped, then skinned, as the skinned
// renderer deforms it), facing along its normal. Offsets-only key points move by the squish alone.
// Allocates nothing per frame.
#include <memory>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "pet/squish/updateable_mesh.h"
#include "pet/squish/updateable_mesh_baked_key_points.h"
#include "pet/squish/updateable_mesh_key_point.h"

namespace Game::Squishing {

class UpdateableMeshKeyPointsAdjuster final : public Engine::Behaviour {
  public:
    // Scene fields.
    std::shared_ptr<const UpdateableMeshBakedKeyPoints> bakedKeyPoints;
    std::vector<Engine::Ref<UpdateableMeshKeyPoint>> _keyPoints;
    const std::vector<Engine::Ref<UpdateableMeshKeyPoint>>& KeyPoints() const noexcept { return _keyPoints; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    // Blend deltas of shape frames at the renderer's current weights, mesh-local.
    void AddBlends(const VertexBlends& blends, Engine::Vector3& position, Engine::Vector3& normal) const;
    void SkinMatrix(int vertexIndex);

    Engine::Ref<UpdateableMesh> _updateableMesh;
    Engine::Ref<Engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::vector<Engine::Matrix4x4> _boneMatrices;
    std::vector<Engine::Ref<Engine::Transform>> _skinnedBones;
    Engine::Matrix4x4 _vertexMatrix;
    std::vector<Engine::Matrix4x4> _meshBindposes;
    std::vector<Engine::BoneWeight> _meshBoneWeights;
};

}  // namespace Game::Squishing

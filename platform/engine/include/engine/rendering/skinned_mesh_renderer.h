#pragma once
// Draws a mesh deformed by its blend shapes and bones, with one material per sub-mesh.
//
// The deformation runs on the CPU into a vertex buffer of this renderer's own: the pet's meshes are
// small, the software rasteriser runs vertex shaders on the CPU anyway, and the deformed vertices
// are then at hand for the culling bounds and for checks. It is redone only in frames where a
// weight, a bone's pose relative to the root or the mesh changed.
//
// Blend shapes first: each shape's weight (0..100 as content is authored; other values
// extrapolate) interpolates between its frames, from no offset at weight 0 to the first frame at
// its weight. Then linear blend skinning: each vertex moves with up to four bones, bone i by
// Bones()[i]'s current world matrix times the mesh's bind pose i. The result is kept in the root
// bone's space (the renderer's own without a root bone) and drawn with that transform.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/blend_shape_target.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/renderer.h"

namespace Engine {

// A mesh's vertices after deformation, one entry per vertex each.
struct SkinnedVertices {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
};

class SkinnedMeshRenderer final : public Cloneable<SkinnedMeshRenderer, Renderer>, public IBlendShapeTarget {
  public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Bone i deforms with the mesh's bind pose i.
    const std::vector<Ref<Engine::Transform>>& Bones() const noexcept { return _bones; }
    void SetBones(std::vector<Ref<Engine::Transform>> bones) { _bones = std::move(bones); }
    const Ref<Engine::Transform>& RootBone() const noexcept { return _rootBone; }
    void SetRootBone(Ref<Engine::Transform> root) { _rootBone = std::move(root); }

    // 0 for a shape never set. Throw System::ArgumentOutOfRangeException for a shape the mesh
    // does not have.
    float GetBlendShapeWeight(int index) const override;
    void SetBlendShapeWeight(int index, float weight) override;
    // -1 without a mesh or without a shape of that name.
    int GetBlendShapeIndex(std::string_view name) const override;

    // The deformed vertices for the current weights and bones. Throws System::ArgumentException
    // when the mesh's blend shapes or bone data do not fit its vertices or the bones (the renderer
    // then logs the error and skips the object).
    const SkinnedVertices& Deformed();
    // Moves on each time Deformed() computes anew (unique across renderers).
    std::uint64_t DeformedVersion() const noexcept { return _deformedVersion; }
    // The transform the deformed vertices are relative to: the root bone, else this object's.
    Engine::Transform& SpaceTransform() const;
    // Around the deformed vertices, in world space.
    Engine::Bounds Bounds();

    // The enabled skinned renderers in order of enabling: what cameras draw.
    static std::vector<Ref<SkinnedMeshRenderer>> AllEnabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Ref<Engine::Transform>> _bones;
    Ref<Engine::Transform> _rootBone;
    std::vector<float> _weights;

    // What the last deformation was made from.
    const Mesh* _deformedMesh = nullptr;
    std::uint32_t _deformedMeshVersion = 0;
    std::vector<float> _deformedWeights;
    std::vector<Matrix4x4> _deformedSkin;
    SkinnedVertices _deformed;
    Engine::Bounds _deformedBounds;
    std::uint64_t _deformedVersion = 0;
};

}  // namespace Engine

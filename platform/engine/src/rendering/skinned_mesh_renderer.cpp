/*
 * Deforms a mesh by blend shape weights and bone matrices and caches the result until its inputs
 * change. Deformed builds the matrices, compares them, the weights and the mesh version with those
 * of the last run, and recomputes only on a difference. Bounds relies on that call to refresh the
 * cached bounds first. Enabled renderers enter a shared list through OnEnable and leave it in
 * OnDisable, and AllEnabled reads it.
 */
#include "engine/rendering/skinned_mesh_renderer.h"

#include <algorithm>
#include <string>

#include "engine/exceptions.h"
#include "rendering/bounds_of.h"
#include "rendering/enabled_list.h"
#include "rendering/mesh_deformer.h"

namespace Engine {

namespace {
EnabledList<SkinnedMeshRenderer>& EnabledSkinnedRenderers() {
    static EnabledList<SkinnedMeshRenderer> renderers;
    return renderers;
}

// Stamps unique across renderers, so that a frame's draws can tell deformations apart.
std::uint64_t NextStamp() {
    static std::uint64_t stamp = 0;
    return ++stamp;
}
}  // namespace

// Extra weights are cut and none are added: 5 weights become 3 for a mesh with 3 shapes and 0 for
// null.
void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // Weights stay with the shapes the new mesh has too.
    _weights.resize(
        std::min(_weights.size(), static_cast<std::size_t>(_mesh ? _mesh->BlendShapeCount() : 0)));
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    return _mesh ? _mesh->GetBlendShapeIndex(name) : -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!_mesh || index < 0 || index >= _mesh->BlendShapeCount())
        throw System::ArgumentOutOfRangeException("Blend shape " + std::to_string(index) +
                                                  " does not exist.");
    // Weights are stored only up to the highest index set, so a valid shape beyond them reads as
    // 0.
    return static_cast<std::size_t>(index) < _weights.size() ? _weights[static_cast<std::size_t>(index)] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // Called for its range check alone, so a bad index throws before the resize.
    GetBlendShapeWeight(index);
    if (static_cast<std::size_t>(index) >= _weights.size())
        _weights.resize(static_cast<std::size_t>(index) + 1);
    _weights[static_cast<std::size_t>(index)] = weight;
}

// Deformed and Bounds must both use this space, since the cached positions are relative to it.
Transform& SkinnedMeshRenderer::SpaceTransform() const {
    const bool skinned = !_bones.empty() && _mesh && !_mesh->BoneWeights().empty();
    return skinned && _rootBone ? *_rootBone : Transform();
}

const SkinnedVertices& SkinnedMeshRenderer::Deformed() {
    static const SkinnedVertices none;
    if (!_mesh) return none;
    std::vector<Matrix4x4> skin;
    if (!_bones.empty() && !_mesh->BoneWeights().empty()) {
        const auto& bindposes = _mesh->Bindposes();
        if (bindposes.size() != _bones.size())
            throw System::ArgumentException("Skinned mesh '" + _mesh->Name() + "' has " +
                                            std::to_string(_bones.size()) + " bones for " +
                                            std::to_string(bindposes.size()) + " bind poses.");
        const Matrix4x4& toSpace = SpaceTransform().WorldToLocalMatrix();
        skin.reserve(_bones.size());
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            if (!_bones[i])
                throw System::ArgumentException("Skinned mesh '" + _mesh->Name() + "' bone " +
                                                std::to_string(i) + " is missing.");
            // Read right to left: bind pose, bone to world, world to the space of SpaceTransform.
            // A skeleton that moves as a whole together with its root bone can thus give equal
            // matrices and hit the cache.
            skin.push_back(toSpace * _bones[i]->LocalToWorldMatrix() * bindposes[i]);
        }
    }
    if (_deformedMesh == _mesh.get() && _deformedMeshVersion == _mesh->Version() &&
        _deformedWeights == _weights && _deformedSkin == skin)
        return _deformed;
    Rendering::Deform(*_mesh, _weights, skin, _deformed);
    _deformedMesh = _mesh.get();
    _deformedMeshVersion = _mesh->Version();
    _deformedWeights = _weights;
    _deformedSkin = std::move(skin);
    _deformedBounds = Rendering::BoundsOf(_deformed.positions);
    // A new stamp marks a real recomputation; cache hits return above and keep the old one.
    _deformedVersion = NextStamp();
    return _deformed;
}

Bounds SkinnedMeshRenderer::Bounds() {
    Deformed();
    return Rendering::Transformed(_deformedBounds, SpaceTransform().LocalToWorldMatrix());
}

std::vector<Ref<SkinnedMeshRenderer>> SkinnedMeshRenderer::AllEnabled() {
    return EnabledSkinnedRenderers().Alive();
}

void SkinnedMeshRenderer::OnEnable() {
    EnabledSkinnedRenderers().Add(this);
}

void SkinnedMeshRenderer::OnDisable() {
    EnabledSkinnedRenderers().Remove(this);
}

}  // namespace Engine

/*
 * Moves the containers of the key points along with the deforming mesh. LateUpdate refreshes the
 * bone matrices once, then takes each key point either through an offsets-only path, measured
 * against the original mesh, or through the full one: AddBlends adds the blend shapes, SkinMatrix
 * mixes the bones into _vertexMatrix, and the result places the container in the world. Awake has
 * to fetch the renderer and the mesh before Start reads bones, bind poses and weights from them.
 */
#include "pet/squish/updateable_mesh_key_points_adjuster.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"

namespace Game::Squishing {

void UpdateableMeshKeyPointsAdjuster::Awake() {
    _updateableMesh = GameObject().GetComponent<UpdateableMesh>();
    _skinnedMeshRenderer = GameObject().GetComponent<Engine::SkinnedMeshRenderer>();
    _mesh = _skinnedMeshRenderer.Lock()->SharedMesh();
}

void UpdateableMeshKeyPointsAdjuster::Start() {
    _skinnedBones = _skinnedMeshRenderer.Lock()->Bones();
    _boneMatrices.assign(_skinnedBones.size(), Engine::Matrix4x4::Identity());
    _vertexMatrix = Engine::Matrix4x4::Zero();
    _meshBindposes = _mesh->Bindposes();
    _meshBoneWeights = _mesh->BoneWeights();
}

void UpdateableMeshKeyPointsAdjuster::SkinMatrix(int vertexIndex) {
    const auto& w = _meshBoneWeights[static_cast<std::size_t>(vertexIndex)];
    const int bones[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    float weights[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    // As the renderer skins: the shares scaled to sum to 1.
    const float sum = weights[0] + weights[1] + weights[2] + weights[3];
    // Weights of 0.5 and 0.3 become 0.625 and 0.375. If all four are zero, nothing is divided and
    // the matrix stays zero.
    if (sum > 0)
        for (float& weight : weights) weight /= sum;
    _vertexMatrix = Engine::Matrix4x4::Zero();
    for (int k = 0; k < 4; ++k) {
        // An unused share is passed over before its bone index is read, so that index need not be
        // valid.
        if (weights[k] == 0) continue;
        const auto& bone = _boneMatrices[static_cast<std::size_t>(bones[k])];
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                _vertexMatrix(row, column) += bone(row, column) * weights[k];
    }
}

void UpdateableMeshKeyPointsAdjuster::AddBlends(const VertexBlends& blends, Engine::Vector3& position,
                                                Engine::Vector3& normal) const {
    const auto& renderer = *_skinnedMeshRenderer.Lock();
    // Shapes beyond the shorter of the two lists are ignored, so neither is read past its end.
    const int shapes = std::min(_mesh->BlendShapeCount(), static_cast<int>(blends.data.size()));
    for (int s = 0; s < shapes; ++s) {
        const auto& d = blends.data[static_cast<std::size_t>(s)];
        const float w = renderer.GetBlendShapeWeight(s) / 100;
        // Written as a negation so that a NaN weight is skipped as well as a zero or negative one.
        if (!(w > 0) || d.framesCount <= 0) continue;
        // Frames are evenly spread over 0..1: frame k applies in full at weight k / framesCount,
        // and weights past 1 extrapolate the last frame as the renderer does.
        const float scaled = w * static_cast<float>(d.framesCount);
        // A weight of 0.6 over 4 frames gives scaled 2.4, frame 3 and t 0.4: 40% of the way from
        // the second frame to the third. A weight of 1.5 stays on frame 4 with t 3.
        const int frame =
            std::clamp(static_cast<int>(std::ceil(std::min(w, 1.0f) * d.framesCount)), 1, d.framesCount);
        const float t = scaled - static_cast<float>(frame - 1);
        // The first frame has no predecessor and grows from a zero delta.
        const Engine::Vector3 previousPosition =
            frame == 1 ? Engine::Vector3::Zero() : d.vertexFrames[static_cast<std::size_t>(frame - 2)];
        const Engine::Vector3 previousNormal =
            frame == 1 ? Engine::Vector3::Zero() : d.normalFrames[static_cast<std::size_t>(frame - 2)];
        const auto& currentPosition = d.vertexFrames[static_cast<std::size_t>(frame - 1)];
        const auto& currentNormal = d.normalFrames[static_cast<std::size_t>(frame - 1)];
        position += previousPosition + (currentPosition - previousPosition) * t;
        normal += previousNormal + (currentNormal - previousNormal) * t;
    }
}

void UpdateableMeshKeyPointsAdjuster::LateUpdate() {
    // The bind pose takes a mesh-space point into the bone's rest space and the bone's current
    // matrix takes it to the world, so bones and bind poses must share one order.
    for (std::size_t b = 0; b < _skinnedBones.size(); ++b)
        _boneMatrices[b] = _skinnedBones[b].Lock()->LocalToWorldMatrix() * _meshBindposes[b];
    auto& mesh = *_updateableMesh.Lock();
    const auto current = mesh.CurrentVertices().AsSpan();
    const auto& normals = mesh.CurrentNormals();
    for (const auto& keyPointRef : _keyPoints) {
        const auto& keyPoint = *keyPointRef.Lock();
        const int i = keyPoint.AttachedVertexIndex();
        const auto index = static_cast<std::size_t>(i);
        Engine::Vector3 p = current[index], n = normals[index];
        auto& container = *keyPoint.Container().Lock();
        if (keyPoint.IsOffsetsOnly()) {
            // The rotation left by the last frame would turn the direction converted below, so it
            // is cleared first; the final one is set last.
            container.SetRotation(Engine::Quaternion::Identity());
            container.SetLocalPosition(
                keyPoint._restLocalPosition +
                container.InverseTransformDirection(p - mesh.OriginalVertices().AsSpan()[index]));
            container.SetLocalRotation(
                Engine::Quaternion::FromToRotation(mesh.OriginalNormals().AsSpan()[index], n) *
                keyPoint._restLocalRotation);
            continue;
        }
        // The renderer shapes in mesh space and then skins, so the deltas go in before the skin.
        if (bakedKeyPoints) {
            const auto& map = bakedKeyPoints->BlendsMap();
            if (auto found = map.find(i); found != map.end()) AddBlends(*found->second, p, n);
        }
        // _vertexMatrix is shared scratch space: it holds this vertex's matrix only until the next
        // call.
        SkinMatrix(i);
        container.SetPosition(_vertexMatrix.MultiplyPoint3x4(p));
        container.SetForward(_vertexMatrix.MultiplyVector(n));
    }
}

}  // namespace Game::Squishing

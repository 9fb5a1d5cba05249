#pragma once
// Blend shapes and linear blend skinning of a mesh's vertices on the CPU.
#include <span>

#include "engine/math/matrix4x4.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/skinned_mesh_renderer.h"

namespace Engine::Rendering {

// `weights` per blend shape (missing ones are 0); `skin` per bone, from the mesh's space into the
// space the result is wanted in (bone to that space times the bind pose); no skinning when empty
// or the mesh has no bone weights. Throws System::ArgumentException when the blend shapes or bone
// weights do not have one entry per vertex, or a bone index is outside `skin`.
void Deform(const Mesh& mesh, std::span<const float> weights, std::span<const Matrix4x4> skin,
            SkinnedVertices& out);

}  // namespace Engine::Rendering

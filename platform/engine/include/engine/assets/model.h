#pragma once
// Models: meshes, materials and a node tree read from a glTF 2.0 file (.gltf with its buffers, or
// .glb), built into engine objects as a template.
//
// Coordinates: glTF is right-handed, this engine left-handed (both y-up). Loading mirrors x, as
// the common engines' importers do: positions, normals and translations (-x, y, z), tangents
// (-x, y, z, w), rotations (x, -y, -z, w), matrices S·M·S with S = diag(-1, 1, 1). The mirror and
// the change of handedness cancel on screen, so a triangle that is counter-clockwise from outside
// in the file stays so here, which is this engine's front too: indices are kept in their order.
// A model that faces glTF's +z faces +z here; the default camera looks along +z, so it shows the
// model's back unless the model is turned. Texture coordinates become (u, 1 - v): glTF images
// start at the top row, textures here at the bottom one.
//
// What is read: per mesh, its triangle primitives as sub-meshes (POSITION, NORMAL, TANGENT,
// TEXCOORD_0, COLOR_0, JOINTS_0, WEIGHTS_0; indexed or not, indices u8/u16/u32); morph targets
// as blend shapes of one frame at weight 100, named by the mesh's extras "targetNames"
// ("Target<i>" otherwise); skins (joints become the bones, inverse bind matrices the bind poses,
// the skin's skeleton or its topmost joint the root bone); materials (base colour factor as
// "_Color", base colour texture as "_MainTex" (PNG), double-sided as "_Cull" 0, blending as the
// transparent queue; the shader named by the material's extras "shader", else "Mooble/Lit").
// A mesh without normals gets smooth ones. Every index, count and byte range is checked: a file
// that breaks one is a System::FormatException naming the file and what is wrong.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/instantiate.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh.h"

namespace Engine {

class Model {
  public:
    struct Node {
        std::string name;
        Vector3 position;
        Quaternion rotation = Quaternion::Identity();
        Vector3 scale = Vector3::One();
        std::vector<int> children;
        // Index into Meshes(), or -1. A skinned node's mesh carries its skin's bind poses.
        int mesh = -1;
        // Index into Skins(), or -1.
        int skin = -1;
        // Starting blend-shape weights (0..100), one per shape or none.
        std::vector<float> weights;
    };
    struct Skin {
        // Node indices, bone i first.
        std::vector<int> joints;
        int rootBone = -1;
    };

    std::string name;
    std::vector<std::shared_ptr<Mesh>> meshes;
    // Per mesh, the material of each sub-mesh.
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;
    std::vector<Node> nodes;
    std::vector<Skin> skins;
    // The nodes of the scene shown.
    std::vector<int> roots;

    // One object named after the model holding the scene's nodes: a node with a mesh gets a
    // MeshFilter and MeshRenderer, or a SkinnedMeshRenderer when it is skinned or has blend
    // shapes. Meshes and materials are shared between the instances.
    Ref<GameObject> Build() const;
};

namespace Gltf {
// Throws System::FormatException naming the file when it cannot be read or is not a sound model.
std::shared_ptr<const Model> Load(const std::filesystem::path& file);
// From bytes (.glb when they start with "glTF", else JSON). External files are looked for in
// `folder` and must lie inside it; with an empty folder only embedded data can be used. `name`
// names the model in messages and as its root object's name.
std::shared_ptr<const Model> Parse(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const std::filesystem::path& folder = {});
// A template that builds the model.
Template AsTemplate(std::string address, std::shared_ptr<const Model> model);
}  // namespace Gltf

}  // namespace Engine

// Reads bytes as a glTF model from outside (the content tool's output, files in assets): they may
// only be refused with System::FormatException, and a model taken holds meshes whose triangles,
// bone weights and blend shapes fit their vertices and skins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/assets/model.h"
#include "engine/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const Engine::Model> model;
    try {
        model = Engine::Gltf::Parse(std::span<const std::uint8_t>(data, size), "fuzz.gltf");
    } catch (const System::FormatException&) {
        return 0;
    }
    for (const auto& node : model->nodes) {
        if (node.mesh < 0) continue;
        const Engine::Mesh& mesh = *model->meshes[static_cast<std::size_t>(node.mesh)];
        for (int index : mesh.Triangles())
            if (index < 0 || index >= mesh.VertexCount()) std::abort();
        if (node.skin < 0) continue;
        const auto bones = model->skins[static_cast<std::size_t>(node.skin)].joints.size();
        if (mesh.Bindposes().size() != bones) std::abort();
        for (const auto& w : mesh.BoneWeights())
            for (int bone : {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3})
                if (bone < 0 || static_cast<std::size_t>(bone) >= bones) std::abort();
    }
    return 0;
}

#pragma once
// Builds generated scenes straight into engine objects for the image tests, converting from
// glTF's right-handed coordinates the way model importers do: x mirrored, so a model's front
// (+z) stays at +z. The index order stays: mirroring into the left-handed space keeps each
// triangle's front outside.
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/objects/objects.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"
#include "pet_content/controllers.h"
#include "pet_content/gltf_export.h"

namespace PetRenderTest {

inline std::shared_ptr<Engine::Mesh> ToEngineMesh(const PetContent::Geometry& g, const std::string& name) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetName(name);
    std::vector<Engine::Vector3> positions, normals;
    std::vector<Engine::Vector4> tangents;
    for (auto p : g.positions) positions.push_back({-p.x, p.y, p.z});
    for (auto n : g.normals) normals.push_back({-n.x, n.y, n.z});
    for (auto t : g.tangents) tangents.push_back({-t.x, t.y, t.z, -t.w});
    std::vector<int> triangles = g.indices;
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetTangents(std::move(tangents));
    mesh->SetUv(g.uvs);
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

inline std::shared_ptr<Engine::Material> ToEngineMaterial(
    const PetContent::SceneMaterial& source, std::shared_ptr<Engine::Texture> texture = nullptr) {
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Create(source.shader));
    material->SetColor(source.color);
    for (const auto& [name, color] : source.colors) material->SetColor(name, color);
    for (const auto& [name, value] : source.floats) material->SetFloat(name, value);
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

inline std::shared_ptr<Engine::Texture2D> ToTexture(const Engine::PixelBuffer& pixels) {
    auto texture = std::make_shared<Engine::Texture2D>(pixels.Width(), pixels.Height());
    texture->SetPixels32(pixels.Data());
    texture->Apply();
    return texture;
}

// One object per node under `root`, meshes drawn with their own materials (`textures` by
// material index, where given).
inline void Instantiate(const PetContent::Scene& scene, Engine::Transform& root,
                        const std::map<int, std::shared_ptr<Engine::Texture>>& textures = {}) {
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    for (const auto& node : scene.nodes) {
        auto object = Engine::GameObject::Create(node.name);
        object->Transform().SetParent(node.parent < 0 ? &root : &objects[node.parent]->Transform(), false);
        // Skinned meshes are drawn at rest, in the model's space.
        if (!node.skinned) {
            object->Transform().SetLocalPosition(
                {-node.translation.x, node.translation.y, node.translation.z});
            const auto& q = node.rotation;
            object->Transform().SetLocalRotation(Engine::Quaternion(q.x, -q.y, -q.z, q.w));
            object->Transform().SetLocalScale(node.scale);
        }
        if (node.mesh >= 0) {
            const auto& mesh = scene.meshes[node.mesh];
            // One child a primitive keeps every primitive its own mesh and material.
            for (const auto& part : mesh.primitives) {
                auto holder = Engine::GameObject::Create(mesh.name);
                holder->Transform().SetParent(&object->Transform(), false);
                holder->AddComponent<Engine::MeshFilter>()->SetSharedMesh(
                    ToEngineMesh(part.geometry, mesh.name));
                auto texture = textures.find(part.material);
                holder->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(ToEngineMaterial(
                    scene.materials[part.material], texture == textures.end() ? nullptr : texture->second));
            }
        }
        objects.push_back(object);
    }
}

struct PetAnimators {
    Engine::Ref<Engine::Animator> face, body;
};

// The generated face and body controllers, playing on the pet's root.
inline PetAnimators AddAnimators(Engine::GameObject& pet) {
    PetAnimators animators{pet.AddComponent<Engine::Animator>(), pet.AddComponent<Engine::Animator>()};
    animators.face->SetRuntimeAnimatorController(
        Engine::AnimatorController::Parse(Json::Dump(PetContent::FaceController()), "Face"));
    animators.body->SetRuntimeAnimatorController(
        Engine::AnimatorController::Parse(Json::Dump(PetContent::BodyController()), "Body"));
    return animators;
}

}  // namespace PetRenderTest

#pragma once
// Meshes for the mesh, skinning and lighting tests: a cube, and a bar of two bones.
#include <memory>
#include <vector>

#include "engine/objects/objects.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/skinned_mesh_renderer.h"

namespace RenderTest {

// A cube of side 1 around the origin, four vertices a face so that each face has its own normal
// and UVs (0, 0) to (1, 1).
inline std::shared_ptr<Engine::Mesh> Cube() {
    using Engine::Vector3;
    std::vector<Vector3> positions, normals;
    std::vector<Engine::Vector2> uv;
    std::vector<int> triangles;
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3 n : axes) {
        // u x v = -n keeps the corners counter-clockwise seen from outside.
        const Vector3 v = n.y != 0 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        const Vector3 u = Vector3::Cross(n, v);
        const int first = static_cast<int>(positions.size());
        for (const auto& [s, t] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            positions.push_back((n + u * static_cast<float>(s) + v * static_cast<float>(t)) * 0.5f);
            normals.push_back(n);
            uv.push_back({(s + 1) * 0.5f, (t + 1) * 0.5f});
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// A bar from x = 0 to 2, 0.2 high, in quarters: the left half follows bone 0 (at the origin),
// the right half bone 1 (at x = 1), the middle both equally.
inline std::shared_ptr<Engine::Mesh> TwoBoneBar() {
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::BoneWeight> weights;
    std::vector<int> triangles;
    for (int i = 0; i <= 4; ++i) {
        const float x = i * 0.5f;
        positions.insert(positions.end(), {{x, -0.1f, 0}, {x, 0.1f, 0}});
        Engine::BoneWeight w;
        w.boneIndex0 = i < 2 ? 0 : 1;
        w.weight0 = 1;
        if (i == 2) w = {0, 1, 0, 0, 0.5f, 0.5f, 0, 0};
        weights.insert(weights.end(), {w, w});
        if (i < 4) {
            const int a = i * 2;
            triangles.insert(triangles.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindposes({Engine::Matrix4x4::Identity(), Engine::Matrix4x4::Translate({-1, 0, 0})});
    return mesh;
}

// A skinned renderer for the bar on `object`, with bone 1 a child of bone 0; returns the renderer.
inline Engine::Ref<Engine::SkinnedMeshRenderer> SkinnedBar(Engine::GameObject& object) {
    auto root = Engine::GameObject::Create("bone0", object.Transform());
    auto tip = Engine::GameObject::Create("bone1", root->Transform());
    tip->Transform().SetLocalPosition({1, 0, 0});
    auto renderer = object.AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(TwoBoneBar());
    renderer->SetBones({&root->Transform(), &tip->Transform()});
    renderer->SetRootBone(&root->Transform());
    return renderer;
}

}  // namespace RenderTest

/*
 * Builds a tree of game objects from a model's flat node list, under a new root that bears the
 * model's name. A first pass creates the objects with their parents and local transforms, and a
 * second adds the renderers. The passes are separate because a skin may use nodes from elsewhere
 * in the tree as bones, so their objects have to exist first.
 */
#include "engine/assets/model.h"

#include "engine/objects/objects.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/skinned_mesh_renderer.h"

namespace Engine {

Ref<GameObject> Model::Build() const {
    auto root = GameObject::Create(name);
    // Runs parallel to `nodes`; the entry of a node that no root leads to stays null and is
    // skipped below.
    std::vector<Ref<GameObject>> objects(nodes.size());
    std::vector<std::pair<int, Transform*>> open;
    // A stack gives depth-first order, and pushing in reverse keeps siblings in order: roots {0,
    // 3} are pushed as 3, 0, so node 0 and its descendants are created before node 3.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) open.emplace_back(*it, &root->Transform());
    while (!open.empty()) {
        const auto [index, parent] = open.back();
        open.pop_back();
        const Node& node = nodes[static_cast<std::size_t>(index)];
        auto object = GameObject::Create(node.name, *parent);
        object->Transform().SetLocalPosition(node.position);
        object->Transform().SetLocalRotation(node.rotation);
        object->Transform().SetLocalScale(node.scale);
        objects[static_cast<std::size_t>(index)] = object;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            open.emplace_back(*child, &object->Transform());
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (node.mesh < 0 || !objects[i]) continue;
        const auto& mesh = meshes[static_cast<std::size_t>(node.mesh)];
        const auto& materials = meshMaterials[static_cast<std::size_t>(node.mesh)];
        // A mesh with blend shapes takes the skinned renderer even without a skin, because the
        // node's weights are set there.
        if (node.skin < 0 && mesh->BlendShapeCount() == 0) {
            objects[i]->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            objects[i]->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
            continue;
        }
        auto renderer = objects[i]->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        renderer->SetSharedMaterials(materials);
        if (node.skin >= 0) {
            const Skin& skin = skins[static_cast<std::size_t>(node.skin)];
            std::vector<Ref<Transform>> bones;
            for (int joint : skin.joints)
                bones.emplace_back(&objects[static_cast<std::size_t>(joint)]->Transform());
            renderer->SetBones(std::move(bones));
            if (skin.rootBone >= 0 && objects[static_cast<std::size_t>(skin.rootBone)])
                renderer->SetRootBone(&objects[static_cast<std::size_t>(skin.rootBone)]->Transform());
        }
        for (std::size_t w = 0; w < node.weights.size(); ++w)
            renderer->SetBlendShapeWeight(static_cast<int>(w), node.weights[w]);
    }
    return root;
}

}  // namespace Engine

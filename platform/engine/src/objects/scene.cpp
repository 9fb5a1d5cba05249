/*
 * Holds a named set of root objects on behalf of a registry and destroys whatever roots remain
 * when it goes away.
 */
#include "engine/objects/scene.h"

#include "engine/objects/destroy.h"

namespace Engine {

Scene::Scene(Key, std::string name, SceneRegistry& registry, bool loaded)
    : _name(std::move(name)), _registry(&registry), _loaded(loaded) {}

Scene::~Scene() {
    // Whatever is still here goes with the scene.
    while (!_roots.empty()) {
        auto root = _roots.back();
        DestroyImmediate(*root);
        // Destruction may already have taken the root off the list; popping it otherwise
        // guarantees that the loop ends.
        if (!_roots.empty() && _roots.back() == root) _roots.pop_back();
    }
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.emplace_back(root);
    return roots;
}

}  // namespace Engine

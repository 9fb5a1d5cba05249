#pragma once
// A scene: a name and the ordered list of its root objects. Objects of a scene that is not loaded
// (being built) are inactive in the hierarchy until it is.
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

namespace Engine {

class SceneRegistry;

class Scene {
    struct Key {};

  public:
    Scene(Key, std::string name, SceneRegistry& registry, bool loaded);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    SceneRegistry& Registry() const { return *_registry; }

  private:
    friend class SceneRegistry;
    friend class Hierarchy;

    std::string _name;
    SceneRegistry* _registry;
    bool _loaded;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

}  // namespace Engine

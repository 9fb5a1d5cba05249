#pragma once
// The scenes the app can load, by name: each is a builder that creates the scene's root objects.
// The newest catalogue is the current one, which Engine::SceneManager loads from, until it is
// destroyed.
//
//     Engine::SceneCatalog scenes;
//     scenes.Add("Main", [](Engine::Scene&) { BuildRoom(); BuildPet(); });
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/scene.h"

namespace Engine {

// Runs while its scene is the creation scene and not yet loaded: objects it creates are the
// scene's and wake once the whole scene is built.
using SceneBuilder = std::function<void(Scene&)>;

class SceneCatalog {
  public:
    SceneCatalog();
    ~SceneCatalog();
    SceneCatalog(const SceneCatalog&) = delete;
    SceneCatalog& operator=(const SceneCatalog&) = delete;

    static SceneCatalog* Current();
    // Throws System::InvalidOperationException when there is none.
    static SceneCatalog& RequireCurrent();

    // Throws System::ArgumentException for an empty name, a name already added or no builder.
    void Add(std::string name, SceneBuilder build);
    bool Contains(std::string_view name) const;
    // Throws System::ArgumentException for a name that was not added.
    const SceneBuilder& Builder(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    SceneCatalog* _previous = nullptr;
};

}  // namespace Engine

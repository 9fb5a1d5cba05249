#pragma once
// Scenes with their own container.
//
// A scene's builder (Engine::SceneCatalog) names the scene's installers on its Di::SceneContext:
//
//     scenes.Add("Main", [](Engine::Scene& scene) {
//         auto pet = BuildPet();
//         Di::SceneContext::Of(scene).AddInstaller<PetViewInstaller>(pet->GetComponent<PetView>());
//     });
//
// Di::SceneLoader::LoadSceneAsync then loads it (single or additive, see Engine::SceneManager)
// and, in the frame of the load: makes the scene's context under the parent its relationship
// names; runs the extra bindings, the scene's installers and the late extra bindings; injects
// every Di::IInjectable component of the scene from the scene's container; lets the objects wake;
// initialises the container. Each scene container binds its own Di::SceneLoader, so code inside a
// scene loads relative to that scene.
//
// Relationship of the new scene's container (to the container of the loader that loads it):
//   None     under the project container (the root of the loader's chain), whoever loads it;
//   Child    under the loader's own container (from the project's loader this is None);
//   Sibling  under the parent of the loader's container; refused from the project's loader,
//            which has no parent.
//
// Unloading the scene, by any means (Engine::SceneManager::UnloadSceneAsync or a single-mode
// load of another scene), disposes its container first and then destroys its objects: the
// context lives on the scene's first root object.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "async/task.h"
#include "di/container.h"
#include "di/context.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/scene.h"
#include "engine/objects/scene_registry.h"

namespace Di {

enum class LoadSceneRelationship { None, Child, Sibling };

using SceneBindings = std::function<void(Container&)>;

// A component that takes what it needs from the container of the scene or instantiation that
// builds it (before its Awake).
class IInjectable {
  public:
    virtual ~IInjectable() = default;
    virtual void Inject(Container& container) = 0;
};

// A component hook (for Engine::Instantiate and scene loads) that injects every IInjectable
// component from `container`.
Engine::ComponentHook InjectFrom(std::shared_ptr<Container> container);

// The scene's installers and, once loaded through a Di::SceneLoader, its context.
class SceneContext final : public Engine::Component {
  public:
    // The scene's context component: on the root object "SceneContext", made (as the last root)
    // when the scene has none.
    static SceneContext& Of(Engine::Scene& scene);
    static SceneContext* Find(const Engine::Scene& scene);

    template <class TInstaller, class... A>
    SceneContext& AddInstaller(A&&... args) {
        return AddInstaller(std::make_shared<TInstaller>(std::forward<A>(args)...));
    }
    SceneContext& AddInstaller(std::shared_ptr<Installer> installer);
    const std::vector<std::shared_ptr<Installer>>& Installers() const { return _installers; }

    // The scene's container while the scene is loaded through a loader; null otherwise.
    std::shared_ptr<Container> ContainerPtr() const;

  protected:
    void OnDestroy() override;

  private:
    friend class SceneLoader;
    std::vector<std::shared_ptr<Installer>> _installers;
    std::unique_ptr<Context> _context;
};

class SceneLoader {
  public:
    using Inject = Args<Container>;
    explicit SceneLoader(std::shared_ptr<Container> container);

    // Completes when the scene is loaded and its container initialised; fails as
    // Engine::SceneManager::LoadSceneAsync does, or when an installer or binding throws (the
    // scene is then unloaded and its container disposed).
    Async::Task<> LoadSceneAsync(std::string sceneName,
                                 Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                                 SceneBindings extraBindings = nullptr,
                                 LoadSceneRelationship containerMode = LoadSceneRelationship::None,
                                 SceneBindings extraBindingsLate = nullptr);

    // The container a new scene's container hangs under; throws DiException for Sibling from the
    // project's loader.
    std::shared_ptr<Container> ParentFor(LoadSceneRelationship containerMode) const;

  private:
    std::shared_ptr<Container> Own() const;
    std::weak_ptr<Container> _container;
};

}  // namespace Di

#pragma once
// The scenes of the app and the systems that drive their objects: component updates in the fixed,
// update and late-update phases (SystemOrder::Components) and deferred destruction at the end of
// the frame (SystemOrder::Destruction). The newest registry is the current one, which
// GameObject::Create uses, until it is destroyed; destroying it destroys every object it holds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/scene.h"
#include "engine/player_loop.h"

namespace Engine {

class BehaviourRunner;

enum class LoadSceneMode { Single, Additive };

// Called for every component of a built tree before any of its Awake hooks (dependency injection).
using ComponentHook = std::function<void(Component&)>;

class SceneRegistry {
  public:
    // Attaches to `loop` when given (the registry must go before the loop); without a loop the
    // phases run only when called.
    explicit SceneRegistry(PlayerLoop* loop = PlayerLoop::Current());
    ~SceneRegistry();
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    static SceneRegistry* Current();
    // Throws System::InvalidOperationException when there is none.
    static SceneRegistry& RequireCurrent();

    // There is always an active scene: a scene named "Default" until another is made active.
    Scene& ActiveScene() const { return *_active; }
    void SetActiveScene(Scene& scene);
    // Where new objects go: the scene or template being built, else the active scene.
    Scene& CreationScene() const;

    // A new, loaded, empty scene; throws System::InvalidOperationException for a name in use.
    Scene& CreateScene(std::string name);
    // Builds a scene: `build` runs with the new scene as the creation scene while the scene is
    // not yet loaded, then `inject` sees every component, then the scene is loaded (its objects
    // wake and enable) and, in single mode, becomes the active scene after every other scene but
    // the persistent one has been unloaded. A throwing build destroys what it made.
    Scene& LoadScene(std::string name, const std::function<void(Scene&)>& build,
                     LoadSceneMode mode = LoadSceneMode::Single, const ComponentHook& inject = nullptr);
    // Destroys the scene's objects at once and forgets it; false when there is no such scene.
    bool UnloadScene(std::string_view name);
    void UnloadScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    std::vector<Scene*> Scenes() const;
    int SceneCount() const { return static_cast<int>(_scenes.size()); }

    // The scene "DontDestroyOnLoad", never unloaded by single-mode loads.
    Scene& PersistentScene();
    // Moves the root of `object`'s hierarchy into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    // Moves a root object (with its subtree) into another scene; throws
    // System::ArgumentException for an object that has a parent.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);

    // The phases the attached loop runs; callable by hand without a loop.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what Destroy scheduled.
    void RunEndOfFrame();

    BehaviourRunner& Runner() { return *_runner; }

    // Used while a template or scene is built: objects made meanwhile go to `scene`.
    class CreationScope {
      public:
        CreationScope(SceneRegistry& registry, Scene& scene);
        ~CreationScope();
        CreationScope(const CreationScope&) = delete;
        CreationScope& operator=(const CreationScope&) = delete;

      private:
        SceneRegistry& _registry;
    };
    // A scene outside the list, never loaded, for building templates.
    std::unique_ptr<Scene> MakeStagingScene();

  private:
    friend class Hierarchy;
    Scene& AddScene(std::string name, bool loaded);
    void ActivateScene(Scene& scene);

    PlayerLoop* _loop;
    std::vector<PlayerLoop::SystemId> _systems;
    std::unique_ptr<BehaviourRunner> _runner;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _persistent = nullptr;
    std::vector<Scene*> _creationScenes;
    SceneRegistry* _previous = nullptr;
};

}  // namespace Engine

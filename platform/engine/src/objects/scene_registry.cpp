/*
 * Owns the scenes, decides which one is active and where new objects go, and drives component
 * updates through a runner hooked into the player loop. Loading adds an unloaded scene, builds it
 * inside a CreationScope, injects its components and only then activates it. Registries form a
 * chain through the current pointer, each one remembering its predecessor.
 */
#include "engine/objects/scene_registry.h"

#include <algorithm>

#include "access.h"
#include "behaviour_runner.h"
#include "engine/objects/destroy.h"

namespace Engine {

namespace {
SceneRegistry* g_current = nullptr;
constexpr const char* kDefaultSceneName = "Default";
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

void DestroyRoots(Scene& scene) {
    // GetRootGameObjects returns a copy, so the loop stays valid while destruction shrinks the
    // scene's own list.
    for (auto& root : scene.GetRootGameObjects()) DestroyImmediate(root);
}

}  // namespace

SceneRegistry::SceneRegistry(PlayerLoop* loop) : _loop(loop), _runner(std::make_unique<BehaviourRunner>()) {
    // The default scene comes first because CreationScene dereferences the active scene. With a
    // null loop no systems are registered.
    _active = &AddScene(kDefaultSceneName, true);
    if (_loop) {
        _systems.push_back(
            _loop->AddSystem(LoopPhase::FixedUpdate, SystemOrder::Components, [this] { RunFixedUpdate(); }));
        _systems.push_back(
            _loop->AddSystem(LoopPhase::Update, SystemOrder::Components, [this] { RunUpdate(); }));
        _systems.push_back(
            _loop->AddSystem(LoopPhase::LateUpdate, SystemOrder::Components, [this] { RunLateUpdate(); }));
        _systems.push_back(
            _loop->AddSystem(LoopPhase::EndOfFrame, SystemOrder::Destruction, [this] { RunEndOfFrame(); }));
    }
    _previous = g_current;
    g_current = this;
}

SceneRegistry::~SceneRegistry() {
    // The registered callbacks capture this, so they have to leave the loop before anything is
    // torn down.
    if (_loop)
        for (auto id : _systems) _loop->RemoveSystem(id);
    for (auto& scene : _scenes) DestroyRoots(*scene);
    // Runs the runner's destroy pass while the scenes still exist. The runner is cleared last,
    // since clearing the scenes destroys any root that is still left.
    _runner->RunDestroy();
    _scenes.clear();
    _runner->Clear();
    if (g_current == this) g_current = _previous;
}

SceneRegistry* SceneRegistry::Current() {
    return g_current;
}

SceneRegistry& SceneRegistry::RequireCurrent() {
    if (!g_current)
        throw System::InvalidOperationException(
            "No scene registry exists; create an Engine::SceneRegistry first.");
    return *g_current;
}

void SceneRegistry::SetActiveScene(Scene& scene) {
    // The search is needed besides the registry check, because a staging scene points to this
    // registry without being in its list.
    if (&scene.Registry() != this ||
        std::none_of(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; }))
        throw System::ArgumentException("The scene '" + scene.Name() +
                                        "' is not one of this registry's scenes.");
    _active = &scene;
}

Scene& SceneRegistry::CreationScene() const {
    // The innermost open CreationScope wins; the active scene is used when none is open.
    return _creationScenes.empty() ? *_active : *_creationScenes.back();
}

Scene& SceneRegistry::AddScene(std::string name, bool loaded) {
    // Names are unique within a registry, which lets GetSceneByName return the first match.
    if (GetSceneByName(name))
        throw System::InvalidOperationException("A scene named '" + name + "' already exists.");
    _scenes.push_back(std::make_unique<Scene>(Scene::Key{}, std::move(name), *this, loaded));
    return *_scenes.back();
}

Scene& SceneRegistry::CreateScene(std::string name) {
    return AddScene(std::move(name), true);
}

void SceneRegistry::ActivateScene(Scene& scene) {
    // The scene is marked loaded before its roots are refreshed. Locking holds each root during
    // its refresh and skips a root that is already gone.
    Hierarchy::SetLoaded(scene);
    for (auto& root : scene.GetRootGameObjects())
        if (auto strong = root.Lock()) Hierarchy::RefreshActive(*strong);
}

Scene& SceneRegistry::LoadScene(std::string name, const std::function<void(Scene&)>& build,
                                LoadSceneMode mode, const ComponentHook& inject) {
    Scene& scene = AddScene(std::move(name), false);
    if (mode == LoadSceneMode::Single) {
        // Switching the active scene first keeps UnloadScene from looking for a successor among
        // the scenes about to go.
        _active = &scene;
        // Gathered beforehand because UnloadScene erases from the list being walked. The
        // persistent scene survives a single load.
        std::vector<Scene*> others;
        for (auto& s : _scenes)
            if (s.get() != &scene && s.get() != _persistent) others.push_back(s.get());
        for (Scene* s : others) UnloadScene(*s);
    }
    try {
        CreationScope scope(*this, scene);
        if (build) build(scene);
    } catch (...) {
        if (_active == &scene && mode == LoadSceneMode::Single) {
            // The old scenes are gone; an empty default keeps an active scene.
            std::string fallback = kDefaultSceneName;
            while (GetSceneByName(fallback)) fallback += '_';
            // AddScene throws on a taken name, so a build that already made "Default" leads to
            // "Default_" here. With another active scene in place, unloading the failed one cannot
            // hit the last-scene error.
            _active = &AddScene(std::move(fallback), true);
        }
        UnloadScene(scene);
        // The caller gets the original exception after the half-built scene has been removed.
        throw;
    }
    // Injection comes before activation, so the hook has seen the components by the time their
    // objects become active.
    for (auto& root : scene.GetRootGameObjects())
        if (auto strong = root.Lock()) ComponentAccess::InjectTree(*strong, inject);
    ActivateScene(scene);
    return scene;
}

void SceneRegistry::UnloadScene(Scene& scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == _scenes.end())
        throw System::ArgumentException("The scene '" + scene.Name() + "' is not loaded.");
    // An active scene hands over to the first other scene that is not the persistent one. If there
    // is none, the throw comes before anything is destroyed.
    if (&scene == _active) {
        Scene* next = nullptr;
        for (auto& s : _scenes)
            if (s.get() != &scene && s.get() != _persistent) {
                next = s.get();
                break;
            }
        if (!next) throw System::InvalidOperationException("Unloading the last scene is not supported.");
        _active = next;
    }
    DestroyRoots(scene);
    // Clearing the pointer makes PersistentScene create a new scene next time instead of returning
    // a dangling one.
    if (&scene == _persistent) _persistent = nullptr;
    // Hooks may have changed the list; look the scene up again.
    std::erase_if(_scenes, [&](auto& s) { return s.get() == &scene; });
}

bool SceneRegistry::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    // An unknown name is reported by false, while the overload taking a scene throws.
    if (!scene) return false;
    UnloadScene(*scene);
    return true;
}

Scene* SceneRegistry::GetSceneByName(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneRegistry::Scenes() const {
    std::vector<Scene*> scenes;
    for (auto& s : _scenes) scenes.push_back(s.get());
    return scenes;
}

Scene& SceneRegistry::PersistentScene() {
    // Created on first use, so a registry that never needs it does not list it.
    if (!_persistent) _persistent = &AddScene(kPersistentSceneName, true);
    return *_persistent;
}

void SceneRegistry::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, since only roots belong directly to a scene.
    GameObject& root = object.Transform().Root().GameObject();
    Scene& persistent = PersistentScene();
    if (&root.Scene() != &persistent) Hierarchy::MoveToScene(root, persistent);
}

void SceneRegistry::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.Transform().Parent().IsAssigned())
        throw System::ArgumentException("Only a root object can move to another scene; '" + object.Name() +
                                        "' has a parent.");
    if (&object.Scene() != &scene) Hierarchy::MoveToScene(object, scene);
}

void SceneRegistry::RunFixedUpdate() {
    _runner->RunFixedUpdate();
}
void SceneRegistry::RunUpdate() {
    _runner->RunUpdate();
}
void SceneRegistry::RunLateUpdate() {
    _runner->RunLateUpdate();
}
void SceneRegistry::RunEndOfFrame() {
    _runner->RunDestroy();
}

SceneRegistry::CreationScope::CreationScope(SceneRegistry& registry, Scene& scene) : _registry(registry) {
    // Scopes form a stack and must end in reverse order of creation, because the destructor pops
    // whichever entry is last.
    _registry._creationScenes.push_back(&scene);
}

SceneRegistry::CreationScope::~CreationScope() {
    _registry._creationScenes.pop_back();
}

std::unique_ptr<Scene> SceneRegistry::MakeStagingScene() {
    // The caller owns the result. It bypasses AddScene, so it is not found by name, may share its
    // name with another staging scene and cannot be made active.
    return std::make_unique<Scene>(Scene::Key{}, "Staging", *this, false);
}

}  // namespace Engine

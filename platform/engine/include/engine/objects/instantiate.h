#pragma once
// Templates (the engine's prefabs) and instantiation.
//
// A Template is a named builder that creates one object tree and returns its root. Instantiate
// runs the builder with a staging scene as the creation scene, so nothing wakes while it builds;
// then it calls the hook for every component of the tree (for dependency injection), places the
// root under the parent (keeping the root's local placement and active switch) and only then do
// the active objects wake and enable. The root's name gets "(Clone)" appended.
//
// An existing object tree can be copied too: each component is copied through its Clone (see
// Engine::Cloneable); a component that cannot be cloned makes the copy fail with
// System::NotSupportedException before anything is placed. Handles inside copied components keep
// pointing at the originals unless the component maps them in RemapReferences.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/math/math.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

class Template {
  public:
    using Builder = std::function<Ref<GameObject>()>;

    Template() = default;
    Template(std::string address, Builder builder)
        : _address(std::move(address)), _builder(std::move(builder)) {}

    const std::string& Address() const { return _address; }
    explicit operator bool() const { return static_cast<bool>(_builder); }
    // Runs the builder as it is; Instantiate is the way to make a placed instance.
    Ref<GameObject> Build() const;

  private:
    std::string _address;
    Builder _builder;
};

struct InstantiateOptions {
    // Absent: a root of the active scene.
    Transform* parent = nullptr;
    // Keep the template's world placement instead of its local one under the parent.
    bool worldPositionStays = false;
    // World placement of the new root, applied after parenting.
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    // Called for every component before Awake; a component already seen by a hook (of a nested
    // instantiation) is not seen again.
    ComponentHook inject;
};

Ref<GameObject> Instantiate(const Template& original, const InstantiateOptions& options);
Ref<GameObject> Instantiate(const Template& original, Transform* parent = nullptr,
                            const ComponentHook& inject = nullptr);
Ref<GameObject> Instantiate(const Template& original, Transform& parent,
                            const ComponentHook& inject = nullptr);
Ref<GameObject> Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

Ref<GameObject> Instantiate(const GameObject& original, const InstantiateOptions& options);
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr,
                            const ComponentHook& inject = nullptr);

// The root's component of type T of a new instance, or absent when it has none.
template <class T>
Ref<T> InstantiateFor(const Template& original, const InstantiateOptions& options) {
    Ref<GameObject> root = Instantiate(original, options);
    return root->GetComponent<T>();
}

// Originals and their copies during a clone.
class CloneMap {
  public:
    // The copy of `original` when it was part of the copied tree, else `original` unchanged.
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        auto strong = original.Lock();
        if (!strong) return original;
        auto it = _copies.find(static_cast<const Object*>(strong.get()));
        if (it == _copies.end()) return original;
        return Ref<T>(dynamic_cast<T*>(it->second));
    }
    void Add(const Object& original, Object& copy) { _copies[&original] = &copy; }

  private:
    std::unordered_map<const Object*, Object*> _copies;
};

}  // namespace Engine

#pragma once
// A named node of a scene: an active switch, a layer, a tag, a Transform and further components.
// Objects are created in the registry's creation scene (the active scene, or the scene or template
// being built) and are owned by their parent or scene.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Engine {

class Scene;
class RectTransform;

class GameObject final : public Object {
    struct Key {};

  public:
    // A new active object at the origin of the creation scene; throws
    // System::InvalidOperationException when no SceneRegistry exists.
    static Ref<GameObject> Create(std::string name = "New Game Object");
    // A new object as the last child of `parent`, with an identity local placement.
    static Ref<GameObject> Create(std::string name, Engine::Transform& parent);
    // A new object whose transform is a RectTransform.
    static Ref<GameObject> CreateRect(std::string name, Engine::Transform& parent);

    GameObject(Key, std::string name, Engine::Scene& scene);
    ~GameObject() override;

    std::string Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    // 0..31; throws System::ArgumentOutOfRangeException outside.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // This object and every object below it, inactive ones included.
    void SetLayerRecursively(int layer);

    // Its own switch.
    bool ActiveSelf() const { return _activeSelf; }
    // Its own switch and those of all its parents are on, and its scene is loaded.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Engine::Transform& Transform() const;
    Engine::Scene& Scene() const;

    // Adds a new T built from `args`. Adding a RectTransform replaces the plain Transform (its
    // placement and hierarchy carry over); adding a second Transform throws
    // System::InvalidOperationException.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        ThrowIfDestroyed();
        if constexpr (std::is_base_of_v<Engine::Transform, T>) {
            auto transform = std::make_shared<T>(std::forward<Args>(args)...);
            ReplaceTransform(transform);
            return Ref<T>(transform);
        } else {
            auto component = std::make_shared<T>(std::forward<Args>(args)...);
            Attach(component);
            return Ref<T>(component);
        }
    }

    // The first component of type T in order of adding (the Transform first), or absent.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
        return {};
    }
    template <class T>
    bool TryGetComponent(Ref<T>& component) const {
        component = GetComponent<T>();
        return component.IsAssigned();
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.emplace_back(t);
        return found;
    }
    // This object and its descendants depth-first in sibling order; inactive objects are skipped
    // (with what is below them) unless `includeInactive`.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitTree(includeInactive, [&found](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                found = Ref<T>(t);
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        VisitTree(includeInactive, [&found](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) found.emplace_back(t);
            return true;
        });
        return found;
    }
    // This object, then its parents upwards; inactive objects are skipped unless `includeInactive`.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->ParentObject()) {
            if (!includeInactive && !o->_activeInHierarchy) continue;
            if (auto found = o->GetComponent<T>(); found.IsAssigned()) return found;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        for (const GameObject* o = this; o; o = o->ParentObject()) {
            if (!includeInactive && !o->_activeInHierarchy) continue;
            for (auto& c : o->GetComponents<T>()) found.push_back(std::move(c));
        }
        return found;
    }

    // Every component of this object and its descendants, depth-first; the visitor returns false
    // to stop.
    template <class Visitor>
    void VisitTree(bool includeInactive, Visitor&& visitor) const {
        VisitTreeImpl(includeInactive, [&visitor](Component& c) { return static_cast<bool>(visitor(c)); });
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

  private:
    friend class ComponentAccess;
    friend class Hierarchy;
    friend class Engine::Transform;

    void Attach(std::shared_ptr<Component> component);
    void ReplaceTransform(std::shared_ptr<Engine::Transform> transform);
    const GameObject* ParentObject() const;
    bool VisitTreeImpl(bool includeInactive, const std::function<bool(Component&)>& visitor) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Engine::Transform* _transform = nullptr;
    Engine::Scene* _scene = nullptr;
    std::vector<std::shared_ptr<Component>> _components;
};

// Component conveniences that read the component's own object.
template <class T>
Ref<T> Component::GetComponent() const {
    return GameObject().template GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return GameObject().template GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return GameObject().template GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return GameObject().template GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return GameObject().template GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine

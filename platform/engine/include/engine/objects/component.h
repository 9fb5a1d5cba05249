#pragma once
// Components: the parts of a game object. Every object has a Transform; behaviours add an enabled
// switch and the per-frame hooks.
//
// Hooks and when they run (all on the main thread, exceptions logged and swallowed):
//   Awake      once, when the component is added to an object that is active in the hierarchy, or
//              when its object first becomes active; also for a disabled behaviour.
//   OnEnable   each time the behaviour becomes enabled and active in the hierarchy.
//   Start      once, before the first FixedUpdate/Update/LateUpdate pass the behaviour takes part in.
//   FixedUpdate, Update, LateUpdate   per physics step / frame while enabled and active.
//   OnDisable  each time it stops being enabled and active (also before OnDestroy).
//   OnDestroy  once, when destroyed, for components whose Awake ran.
// A component's constructor runs before it is attached: use Awake for work that needs the object.
// Inside a component's class, GameObject and Transform name its accessors; spell the types
// Engine::GameObject and Engine::Transform there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "engine/objects/object.h"
#include "engine/objects/ref.h"

namespace Engine {

class GameObject;
class Transform;
class CloneMap;
class BehaviourRunner;
class ComponentAccess;

class Component : public Object {
  public:
    ~Component() override;

    // The object this component is on; throws MissingReferenceException once destroyed.
    Engine::GameObject& GameObject() const;
    Engine::Transform& Transform() const;
    // The object's name.
    std::string Name() const override;
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

    // Cancelled when this component is destroyed (after its OnDestroy); flows of the component
    // pass it to their waits. Already cancelled when asked after destruction.
    Async::CancellationToken DestroyCancellationToken();

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;

    // Cloning an object tree copies each component through Clone (see Engine::Cloneable); the
    // default refuses with System::NotSupportedException. After every component of the tree is
    // copied, RemapReferences lets the copy point its handles at the copies of their targets.
    virtual std::shared_ptr<Component> Clone() const;
    virtual void RemapReferences(const CloneMap& map);

  protected:
    Component() = default;
    // Copies carry no attachment or lifecycle state.
    Component(const Component& other) : Object(other) {}

    virtual void Awake() {}
    virtual void OnDestroy() {}

  private:
    friend class ComponentAccess;
    std::weak_ptr<Engine::GameObject> _gameObject;
    std::optional<Async::CancellationTokenSource> _destroySource;
    bool _awakeCalled = false;
    bool _injected = false;
};

class Behaviour : public Component {
  public:
    bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, active in the hierarchy and its OnEnable has run.
    bool IsActiveAndEnabled() const noexcept { return _active; }

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}

    // Sent to the enabled behaviours of an object whose parent changed (also for each object
    // below it), whose children list changed, or whose rect changed size or position.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

  private:
    friend class ComponentAccess;
    friend class BehaviourRunner;
    bool _enabled = true;
    bool _active = false;
    bool _started = false;
    bool _startQueued = false;
    std::ptrdiff_t _slot = -1;
};

// Clone support by copy construction: `class Spinner : public Engine::Cloneable<Spinner> {…};`
// or `Engine::Cloneable<MyImage, Graphic>` over another base.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
  public:
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    using Base::Base;
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

}  // namespace Engine

#include "engine/objects/game_object.h"

/*
 * Resolves a component's owner and drives its life cycle. Components reach their game object
 * through a weak reference, so access after the owner is gone can be detected.
 * ComponentAccess::Refresh compares the state a behaviour should have with the one it has, wakes
 * it if needed, registers it with the scene's runner and calls the enable or disable hook. The
 * runner later comes back through CallStart and the update wrappers.
 */
#include "engine/objects/component.h"

#include "access.h"
#include "behaviour_runner.h"
#include "engine/log.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

namespace {

// Hooks are the app's code: a failure is logged and the engine goes on, as it does for a frame.
template <class C, class Hook>
void Call(C& component, Hook hook) {
    try {
        (component.*hook)();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

BehaviourRunner* RunnerOf(const GameObject& o) {
    Scene* scene = Hierarchy::SceneOf(o);
    return scene ? &scene->Registry().Runner() : nullptr;
}

template <class Hook>
void NotifyBehaviours(GameObject& o, Hook hook) {
    // This is a copy, so a hook may add or remove components without disturbing the loop. Activity
    // is checked just before each call, which skips a behaviour that an earlier hook disabled.
    auto components = ComponentAccess::Components(o);
    for (auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->IsActiveAndEnabled()) Call(*b, hook);
    }
}

}  // namespace

Component::~Component() = default;

Engine::GameObject& Component::GameObject() const {
    auto owner = _gameObject.lock();
    if (!owner || IsDestroyed()) throw MissingReferenceException::For(TypeName());
    return *owner;
}

Engine::Transform& Component::Transform() const {
    return GameObject().Transform();
}

// Unlike GameObject(), this does not throw when the owner is gone but gives an empty string.
std::string Component::Name() const {
    auto owner = _gameObject.lock();
    return owner ? owner->Name() : std::string();
}

const std::string& Component::Tag() const {
    return GameObject().Tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return GameObject().CompareTag(tag);
}

std::shared_ptr<Component> Component::Clone() const {
    throw System::NotSupportedException("The component of type '" + TypeName() +
                                        "' cannot be cloned; build the object from a template instead.");
}

void Component::RemapReferences(const CloneMap&) {}

// The source is made on first request, so components that never ask for a token carry none. A
// first request after destruction gets a token that is already cancelled.
Async::CancellationToken Component::DestroyCancellationToken() {
    if (!_destroySource) {
        _destroySource.emplace();
        if (IsDestroyed()) _destroySource->Cancel();
    }
    return _destroySource->Token();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    ComponentAccess::Refresh(*this);
}

GameObject* ComponentAccess::Owner(const Component& c) {
    return c._gameObject.lock().get();
}

void ComponentAccess::Refresh(Component& c) {
    GameObject* owner = Owner(c);
    if (!owner || c.IsDestroyed() || ObjectLifetime::Destroying(c)) return;
    // Awake depends on the owner being active, not on the behaviour being enabled. The flag is set
    // before the call, so a nested refresh from inside Awake cannot run it twice.
    if (owner->ActiveInHierarchy() && !c._awakeCalled) {
        c._awakeCalled = true;
        Call(c, &Component::Awake);
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // Computed after Awake, because that hook may have disabled the behaviour, deactivated its
    // owner or started its destruction.
    const bool wanted = owner->ActiveInHierarchy() && b->_enabled && c._awakeCalled && !c.IsDestroyed() &&
                        !ObjectLifetime::Destroying(c);
    if (wanted == b->_active) return;
    BehaviourRunner* runner = RunnerOf(*owner);
    // State and registration change before the hook runs. If OnEnable disables its own behaviour,
    // the nested refresh sees _active as true, removes it from the runner and calls OnDisable.
    b->_active = wanted;
    if (wanted) {
        if (runner) runner->Add(*b);
        Call(*b, &Behaviour::OnEnable);
    } else {
        if (runner) runner->Remove(*b);
        Call(*b, &Behaviour::OnDisable);
    }
}

void ComponentAccess::Disable(Component& c) {
    // Marked first, so a refresh triggered from OnDisable returns early and cannot enable the
    // component again.
    ObjectLifetime::SetDestroying(c);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b || !b->_active) return;
    b->_active = false;
    if (GameObject* owner = Owner(c))
        if (BehaviourRunner* runner = RunnerOf(*owner)) runner->Remove(*b);
    Call(*b, &Behaviour::OnDisable);
}

void ComponentAccess::CallOnDestroy(Component& c) {
    // OnDestroy is paired with Awake: a component that never woke is not told of its end.
    if (c._awakeCalled) Call(c, &Component::OnDestroy);
}

void ComponentAccess::InjectTree(GameObject& root, const std::function<void(Component&)>& inject) {
    if (!inject) return;
    root.VisitTree(true, [&inject](Component& c) {
        // The flag limits injection to once per component, so parts already injected by a nested
        // Instantiate keep what they got.
        if (!c._injected) {
            c._injected = true;
            inject(c);
        }
        return true;
    });
}

void ComponentAccess::CancelDestroyToken(Component& c) {
    if (!c._destroySource) return;
    try {
        c._destroySource->Cancel();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void ComponentAccess::NotifyParentChanged(GameObject& o) {
    NotifyBehaviours(o, &Behaviour::OnTransformParentChanged);
}
void ComponentAccess::NotifyChildrenChanged(GameObject& o) {
    NotifyBehaviours(o, &Behaviour::OnTransformChildrenChanged);
}
void ComponentAccess::NotifyRectChanged(GameObject& o) {
    NotifyBehaviours(o, &Behaviour::OnRectTransformDimensionsChange);
}

void ComponentAccess::CallStart(Behaviour& b) {
    Call(b, &Behaviour::Start);
}
void ComponentAccess::CallFixedUpdate(Behaviour& b) {
    Call(b, &Behaviour::FixedUpdate);
}
void ComponentAccess::CallUpdate(Behaviour& b) {
    Call(b, &Behaviour::Update);
}
void ComponentAccess::CallLateUpdate(Behaviour& b) {
    Call(b, &Behaviour::LateUpdate);
}

}  // namespace Engine

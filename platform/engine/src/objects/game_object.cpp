/*
 * Creates game objects, changes their own state and walks their trees, leaving links and derived
 * activity to Hierarchy. Creation builds the object with its transform, links it to a scene or
 * parent and refreshes its activity last. Components attached later are bound and listed before
 * they are refreshed, so their hooks run on a complete object.
 */
#include "engine/objects/game_object.h"

#include "access.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

namespace {
constexpr int kLayerCount = 32;

void CheckLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw System::ArgumentOutOfRangeException("A layer must be between 0 and 31, not " +
                                                  std::to_string(layer));
}
}  // namespace

GameObject::GameObject(Key, std::string name, Engine::Scene& scene)
    : _name(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name) {
    // While a template is being built this is the staging scene, which is how objects made by a
    // builder are collected there.
    Engine::Scene& scene = SceneRegistry::RequireCurrent().CreationScene();
    auto object = Hierarchy::MakeObject(std::move(name), scene, false);
    Hierarchy::Attach(object, nullptr, scene);
    Hierarchy::RefreshActive(*object);
    return Ref<GameObject>(object);
}

namespace {
Ref<GameObject> CreateChild(std::string name, Transform& parent, bool rect) {
    GameObject& parentObject = parent.GameObject();
    // A child joins the scene of its parent, whatever the current creation scene is.
    Engine::Scene& scene = parentObject.Scene();
    auto object = Hierarchy::MakeObject(std::move(name), scene, rect);
    Hierarchy::Attach(object, &parent, scene);
    Hierarchy::ParentChanged(object->Transform(), false);
    ComponentAccess::NotifyChildrenChanged(parentObject);
    Hierarchy::RefreshActive(*object);
    return Ref<GameObject>(object);
}
}  // namespace

Ref<GameObject> GameObject::Create(std::string name, Engine::Transform& parent) {
    return CreateChild(std::move(name), parent, false);
}

Ref<GameObject> GameObject::CreateRect(std::string name, Engine::Transform& parent) {
    return CreateChild(std::move(name), parent, true);
}

void GameObject::SetLayer(int layer) {
    CheckLayer(layer);
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    // Checked before the first write, so a bad layer leaves the whole tree unchanged.
    CheckLayer(layer);
    for (auto& o : Hierarchy::Subtree(*this)) o->_layer = layer;
}

void GameObject::SetActive(bool active) {
    ThrowIfDestroyed();
    if (_activeSelf == active) return;
    // Only the object's own flag changes here. Under an inactive parent the refresh finds the same
    // derived state and no hook runs.
    _activeSelf = active;
    Hierarchy::RefreshActive(*this);
}

Engine::Transform& GameObject::Transform() const {
    ThrowIfDestroyed();
    return *_transform;
}

Engine::Scene& GameObject::Scene() const {
    ThrowIfDestroyed();
    return *_scene;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    // Binding comes first because Refresh does nothing for a component without an owner. Listing
    // it before the refresh lets Awake find the component on its object.
    ComponentAccess::Bind(*component, std::static_pointer_cast<GameObject>(shared_from_this()));
    _components.push_back(component);
    ComponentAccess::Refresh(*component);
}

void GameObject::ReplaceTransform(std::shared_ptr<Engine::Transform> transform) {
    // The one replacement allowed is a plain transform by a RectTransform; any other combination
    // throws before anything changes.
    const bool replacingPlain = dynamic_cast<RectTransform*>(_transform) == nullptr;
    if (!dynamic_cast<RectTransform*>(transform.get()) || !replacingPlain)
        throw System::InvalidOperationException("The game object '" + _name + "' already has a " +
                                                _transform->TypeName() + "; an object has one transform.");
    Hierarchy::AdoptTransform(*this, std::move(transform));
}

const GameObject* GameObject::ParentObject() const {
    return Hierarchy::ParentObject(*this);
}

bool GameObject::VisitTreeImpl(bool includeInactive, const std::function<bool(Component&)>& visitor) const {
    // An inactive object prunes its whole subtree but returns true, so its siblings are still
    // visited. False is kept for a visitor that wants the entire walk to stop.
    if (!includeInactive && !_activeInHierarchy) return true;
    auto components = _components;
    for (auto& c : components)
        if (!visitor(*c)) return false;
    auto children = _transform->ChildObjects();
    for (auto& child : children)
        if (!child->VisitTreeImpl(includeInactive, visitor)) return false;
    return true;
}

}  // namespace Engine

/*
 * Maintains the links between objects, the root lists of scenes and the activity that follows from
 * both. A parent's child list or a scene's root list owns each linked object, while the pointer
 * from child to parent is raw. Moves detach, attach, update the transform where its parent
 * changed, refresh activity and then notify, because hooks may run from the refresh onwards.
 * Transform's public hierarchy members at the end build on these steps.
 */
#include <algorithm>

#include "access.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

GameObject* Hierarchy::ParentObject(const GameObject& o) {
    Transform* parent = o._transform ? o._transform->_parent : nullptr;
    return parent ? ComponentAccess::Owner(*parent) : nullptr;
}

std::vector<std::shared_ptr<GameObject>>& Hierarchy::Siblings(GameObject& o) {
    if (Transform* parent = o._transform->_parent) return parent->_children;
    return o._scene->_roots;
}

// Returns the strong reference taken from the list, so the object survives until it is attached
// elsewhere. An object found in no list supplies its own reference. The scene pointer is left
// alone, and SetParent still reads it afterwards.
std::shared_ptr<GameObject> Hierarchy::Detach(GameObject& o) {
    auto& list = Siblings(o);
    auto it = std::find_if(list.begin(), list.end(), [&o](const auto& entry) { return entry.get() == &o; });
    std::shared_ptr<GameObject> strong;
    if (it != list.end()) {
        strong = std::move(*it);
        list.erase(it);
    } else {
        strong = std::static_pointer_cast<GameObject>(o.shared_from_this());
    }
    o._transform->_parent = nullptr;
    return strong;
}

// Only links: callers refresh activity and notify once the placement is settled.
void Hierarchy::Attach(const std::shared_ptr<GameObject>& o, Transform* parent, Scene& scene) {
    o->_transform->_parent = parent;
    if (parent)
        parent->_children.push_back(o);
    else
        scene._roots.push_back(o);
    // Every object stores its own scene pointer, so a move has to update the whole subtree.
    for (auto& member : Subtree(*o)) member->_scene = &scene;
}

std::vector<std::shared_ptr<GameObject>> Hierarchy::Subtree(GameObject& o) {
    std::vector<std::shared_ptr<GameObject>> all{std::static_pointer_cast<GameObject>(o.shared_from_this())};
    // An index is used because push_back may reallocate the vector. If A has children B and C, and
    // B has D, the result is A, B, C, D. Its strong references keep the objects alive while
    // callers run hooks.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (auto& child : all[i]->_transform->_children) all.push_back(child);
    // Breadth-first above; callers want parents before children, which this order gives.
    return all;
}

void Hierarchy::RefreshActive(GameObject& o) {
    GameObject* parent = ParentObject(o);
    // A root has no parent to follow and takes the loaded state of its scene, so objects in a
    // scene that is not loaded stay inactive. An object whose own flag is set is still inactive
    // below an inactive parent.
    const bool active = o._activeSelf && !ObjectLifetime::Destroying(o) && o._scene &&
                        (parent ? parent->_activeInHierarchy : o._scene->_loaded);
    if (active == o._activeInHierarchy) return;
    // Stored before the hooks run, because Refresh on the components and on the children reads it.
    o._activeInHierarchy = active;
    auto keep = std::static_pointer_cast<GameObject>(o.shared_from_this());
    // Hooks may change the object's state again; a nested refresh then finishes the work.
    auto components = o._components;
    for (auto& c : components) {
        if (o._activeInHierarchy != active) return;
        ComponentAccess::Refresh(*c);
    }
    auto children = o._transform->_children;
    for (auto& child : children) {
        if (o._activeInHierarchy != active) return;
        // A hook may have moved this child elsewhere, in which case its activity no longer depends
        // on this object.
        if (ParentObject(*child) == &o) RefreshActive(*child);
    }
}

void Hierarchy::ParentChanged(Transform& t, bool worldPositionStays) {
    t.MarkDirty();
    t.ParentChanged(worldPositionStays);
}

void Hierarchy::SetParent(Transform& t, Transform* parent, bool worldPositionStays, bool announce) {
    GameObject& o = t.GameObject();
    if (parent) {
        parent->ThrowIfDestroyed();
        // IsChildOf also counts the transform itself, so this refuses both self-parenting and
        // cycles. It runs before any change, and a refused call leaves the tree as it was.
        if (parent->IsChildOf(t))
            throw System::InvalidOperationException("Cannot make '" + o.Name() +
                                                    "' a child of itself or of an object below it.");
    }
    if (parent == t._parent) return;

    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    // World values must be read before Detach, since they depend on the old parent.
    if (worldPositionStays) {
        worldPosition = t.Position();
        worldRotation = t.Rotation();
        worldScale = t.LossyScale();
    }

    GameObject* oldParent = ParentObject(o);
    auto keep = Detach(o);
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene& scene = parent ? *parent->GameObject()._scene : *o._scene;
    Attach(keep, parent, scene);

    if (worldPositionStays) {
        if (parent) {
            t._localPosition = parent->InverseTransformPoint(worldPosition);
            // Undoes the parent's rotation, so that parent times local gives the old world
            // rotation again.
            t._localRotation = Quaternion::Inverse(parent->Rotation()) * worldRotation;
            // A world scale of 6 under a parent scale of 2 becomes a local scale of 3. An axis
            // where the parent's scale is 0 cannot be divided and takes the world value as it is.
            const Vector3 parentScale = parent->LossyScale();
            for (int axis = 0; axis < 3; ++axis)
                t._localScale[axis] =
                    parentScale[axis] != 0 ? worldScale[axis] / parentScale[axis] : worldScale[axis];
        } else {
            t._localPosition = worldPosition;
            t._localRotation = worldRotation;
            t._localScale = worldScale;
        }
    }
    ParentChanged(t, worldPositionStays);
    // Follows the placement, so hooks that wake here read the final position.
    RefreshActive(o);

    if (oldParent) ComponentAccess::NotifyChildrenChanged(*oldParent);
    if (parent) ComponentAccess::NotifyChildrenChanged(parent->GameObject());
    if (announce)
        for (auto& member : Subtree(o)) ComponentAccess::NotifyParentChanged(*member);
}

void Hierarchy::MoveToScene(GameObject& o, Scene& scene) {
    GameObject* oldParent = ParentObject(o);
    auto keep = Detach(o);
    Attach(keep, nullptr, scene);
    if (oldParent) {
        ParentChanged(*o._transform, true);
        ComponentAccess::NotifyChildrenChanged(*oldParent);
    }
    // The new scene may differ in its loaded state; for objects coming out of a staging scene this
    // is where they can wake.
    RefreshActive(o);
}

void Hierarchy::ClearLinks(GameObject& o) {
    o._transform->_parent = nullptr;
    // Drops the strong references to the children, so the caller must hold the objects itself, as
    // DestroyTree does with its list.
    o._transform->_children.clear();
    o._scene = nullptr;
}

std::shared_ptr<GameObject> Hierarchy::MakeObject(std::string name, Scene& scene, bool rect) {
    auto object = std::make_shared<GameObject>(GameObject::Key{}, std::move(name), scene);
    std::shared_ptr<Transform> transform =
        rect ? std::shared_ptr<Transform>(std::make_shared<RectTransform>()) : std::make_shared<Transform>();
    ComponentAccess::Bind(*transform, object);
    // The transform is the first component, a position that AdoptTransform and CloneTree rely on.
    // The list owns it and _transform is a plain pointer to it.
    object->_components.push_back(transform);
    object->_transform = transform.get();
    return object;
}

void Hierarchy::AdoptTransform(GameObject& o, std::shared_ptr<Transform> transform) {
    Transform& previous = *o._transform;
    transform->CopyPlacement(previous);
    transform->_parent = previous._parent;
    transform->_children = std::move(previous._children);
    previous._children.clear();
    // Children point at their parent's transform, so they must be redirected before the old one
    // goes. The parent's own list needs no change because it holds game objects, not transforms.
    for (auto& child : transform->_children) child->_transform->_parent = transform.get();
    ComponentAccess::Bind(*transform, std::static_pointer_cast<GameObject>(o.shared_from_this()));
    // Holds the old transform until it has been marked as destroyed, after the component list has
    // let go of it.
    auto retired = o._components.front();
    o._components.front() = transform;
    o._transform = transform.get();
    ObjectLifetime::MarkDestroyed(*retired);
    ParentChanged(*transform, false);
    if (auto* rect = dynamic_cast<RectTransform*>(transform.get())) rect->ForceUpdateRectTransforms();
    ComponentAccess::Refresh(*transform);
}

// Transform's hierarchy members.

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Hierarchy::SetParent(*this, parent, worldPositionStays);
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
    // An unassigned reference means no parent and makes the object a root.
    SetParent(parent.IsAssigned() ? parent.Get() : nullptr, worldPositionStays);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw System::ArgumentOutOfRangeException("Transform child out of bounds: " + std::to_string(index) +
                                                  " of " + std::to_string(ChildCount()));
    return *_children[static_cast<std::size_t>(index)]->_transform;
}

std::vector<Ref<Transform>> Transform::Children() const {
    std::vector<Ref<Transform>> children;
    children.reserve(_children.size());
    for (auto& child : _children) children.emplace_back(child->_transform);
    return children;
}

// Follows child names separated by slashes, starting below this transform. Empty parts are
// skipped, so "/Arm/" finds the same child as "Arm", while "" and "/" find nothing. The first
// child with a matching name is taken without going back: if it lacks the next name, a later
// sibling of the same name is not tried.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    bool matchedAny = false;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : current->_children) {
            if (child->_name == name) {
                next = child->_transform;
                break;
            }
        }
        if (!next) return {};
        current = next;
        matchedAny = true;
    }
    return matchedAny ? Ref<Transform>(const_cast<Transform*>(current)) : Ref<Transform>();
}

bool Transform::IsChildOf(const Transform& parent) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &parent) return true;
    return false;
}

void Transform::DetachChildren() {
    // Works on a copy, because each SetParent removes an entry from _children.
    auto children = _children;
    for (auto& child : children) child->_transform->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    Engine::GameObject& o = GameObject();
    const auto& list = Hierarchy::Siblings(o);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &o) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    Engine::GameObject& o = GameObject();
    auto& list = Hierarchy::Siblings(o);
    const int from = GetSiblingIndex();
    // Out-of-range indexes go to the nearest end: in a list of four, 9 becomes 3 and -1 becomes 0.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto first = list.begin();
    // Rotating moves one entry and keeps the order of the others. In A, B, C, D, moving A from 0
    // to 2 gives B, C, A, D, and moving D from 3 to 1 gives A, D, B, C.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    if (Engine::GameObject* parent = Hierarchy::ParentObject(o))
        ComponentAccess::NotifyChildrenChanged(*parent);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Hierarchy::Siblings(GameObject()).size()) - 1);
}

}  // namespace Engine

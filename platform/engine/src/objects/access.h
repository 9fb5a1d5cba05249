#pragma once
// Internal access to the private state of objects, components and the hierarchy, shared by the
// object layer's sources.
#include <functional>
#include <memory>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/objects/scene.h"
#include "engine/objects/transform.h"

namespace Engine {

class ObjectLifetime {
  public:
    static bool Scheduled(const Object& o) { return o._destroyScheduled; }
    static void SetScheduled(Object& o) { o._destroyScheduled = true; }
    static bool Destroying(const Object& o) { return o._destroying; }
    static void SetDestroying(Object& o) { o._destroying = true; }
    static void MarkDestroyed(Object& o) { o._destroyed = true; }
    // Runs the WhenDestroyed listeners once; their exceptions are logged.
    static void NotifyDestroyed(Object& o);
};

class ComponentAccess {
  public:
    static void Bind(Component& c, const std::shared_ptr<GameObject>& owner) { c._gameObject = owner; }
    // Null when detached or gone.
    static GameObject* Owner(const Component& c);
    // Calls `inject` for every component of the tree that no hook has seen yet.
    static void InjectTree(GameObject& root, const std::function<void(Component&)>& inject);
    static std::vector<std::shared_ptr<Component>>& Components(GameObject& o) { return o._components; }
    static Transform*& TransformSlot(GameObject& o) { return o._transform; }
    static void AttachComponent(GameObject& o, std::shared_ptr<Component> c) { o.Attach(std::move(c)); }

    // Brings a component's lifecycle in line with its object: Awake on first activity, OnEnable or
    // OnDisable as a behaviour's enabled-and-active state changes.
    static void Refresh(Component& c);
    // For destruction: OnDisable when active, then no more enabling.
    static void Disable(Component& c);
    static void CallOnDestroy(Component& c);
    // Ends the flows that wait on the component's destroy token.
    static void CancelDestroyToken(Component& c);

    // Calls a notification hook on the enabled behaviours of `o`.
    static void NotifyParentChanged(GameObject& o);
    static void NotifyChildrenChanged(GameObject& o);
    static void NotifyRectChanged(GameObject& o);

    static void CallStart(Behaviour& b);
    static void CallFixedUpdate(Behaviour& b);
    static void CallUpdate(Behaviour& b);
    static void CallLateUpdate(Behaviour& b);
};

// Parent, sibling and scene bookkeeping.
class Hierarchy {
  public:
    static GameObject* ParentObject(const GameObject& o);
    // The list that holds `o`: its parent's children or its scene's roots.
    static std::vector<std::shared_ptr<GameObject>>& Siblings(GameObject& o);
    // Takes `o` out of its list; returns the strong reference the list held.
    static std::shared_ptr<GameObject> Detach(GameObject& o);
    // Appends `o` to `parent`'s children, or to `scene`'s roots when parent is null, and moves its
    // subtree into that scene. No lifecycle calls.
    static void Attach(const std::shared_ptr<GameObject>& o, Transform* parent, Scene& scene);
    // Recomputes active-in-hierarchy below and including `o`, calling the lifecycle hooks.
    static void RefreshActive(GameObject& o);
    // `announce` false keeps OnTransformParentChanged from the moved objects (a new instance being
    // placed has not moved from anywhere).
    static void SetParent(Transform& t, Transform* parent, bool worldPositionStays, bool announce = true);
    // After `t` was attached somewhere new: caches and derived layout follow.
    static void ParentChanged(Transform& t, bool worldPositionStays);
    // Copies the local placement (and rect values) of `from`, then lays out under the parent.
    static void CopyPlacement(Transform& to, const Transform& from) {
        to.CopyPlacement(from);
        ParentChanged(to, false);
    }
    // Puts `transform` in place of the object's current one, with its placement and hierarchy.
    static void AdoptTransform(GameObject& o, std::shared_ptr<Transform> transform);
    // Makes a root (or any object) a last root of `scene`.
    static void MoveToScene(GameObject& o, Scene& scene);
    // `o` and everything below it, parents before children.
    static std::vector<std::shared_ptr<GameObject>> Subtree(GameObject& o);
    static Scene* SceneOf(const GameObject& o) { return o._scene; }
    static void ClearLinks(GameObject& o);

    // A new, detached object with a Transform (or RectTransform) in `scene`'s bookkeeping but in no
    // list yet.
    static std::shared_ptr<GameObject> MakeObject(std::string name, Scene& scene, bool rect);
    static std::vector<std::shared_ptr<GameObject>>& Roots(Scene& s) { return s._roots; }
    static void SetLoaded(Scene& s) { s._loaded = true; }
};

}  // namespace Engine

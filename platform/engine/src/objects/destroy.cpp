/*
 * Ends the life of objects, either at once or deferred to the runner's destroy step. Destroy only
 * queues objects that belong to a scene; others go straight to DestroyImmediate, which handles
 * game objects as whole trees, components singly and other objects by notification and marking.
 * For a tree, each phase finishes for all its members before the next begins, so hooks meet a
 * consistent state.
 */
#include "engine/objects/destroy.h"

#include "access.h"
#include "behaviour_runner.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

namespace {

// Hierarchy code follows an object's transform pointer without checking it, so the transform has
// to last as long as its object.
void RefuseTransform(const Object& object) {
    if (dynamic_cast<const Transform*>(&object))
        throw System::InvalidOperationException(
            "Destroying the transform component is not permitted. Destroy the game object instead.");
}

// Null for objects outside scenes (materials, textures).
GameObject* OwningObject(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) return gameObject;
    if (auto* component = dynamic_cast<Component*>(&object)) return ComponentAccess::Owner(*component);
    return nullptr;
}

void DestroyTree(GameObject& root) {
    auto tree = Hierarchy::Subtree(root);
    // The whole tree is marked before the first hook runs, since Refresh ignores marked components
    // and no hook can then wake or enable part of it.
    for (auto& o : tree) {
        ObjectLifetime::SetDestroying(*o);
        for (auto& c : ComponentAccess::Components(*o)) ObjectLifetime::SetDestroying(*c);
    }
    for (auto& o : tree) {
        auto components = ComponentAccess::Components(*o);
        for (auto& c : components) ComponentAccess::Disable(*c);
    }
    // Marked objects compute as inactive, so they already read as inactive when OnDestroy runs.
    for (auto& o : tree) Hierarchy::RefreshActive(*o);
    for (auto& o : tree) {
        auto components = ComponentAccess::Components(*o);
        for (auto& c : components) ComponentAccess::CallOnDestroy(*c);
    }

    GameObject* parent = Hierarchy::ParentObject(root);
    // Detach hands over the reference that the parent or scene held, which keeps the root alive to
    // the end of this function.
    auto keep = Hierarchy::Detach(root);
    if (parent && !ObjectLifetime::Destroying(*parent)) ComponentAccess::NotifyChildrenChanged(*parent);

    // Objects the hooks added below the dying ones go too; they never woke.
    tree = Hierarchy::Subtree(root);
    for (auto& o : tree) {
        auto components = ComponentAccess::Components(*o);
        for (auto& c : components) {
            ComponentAccess::CancelDestroyToken(*c);
            ObjectLifetime::NotifyDestroyed(*c);
        }
        ObjectLifetime::NotifyDestroyed(*o);
    }
    // Marking waits for the loop above, so code reached from a cancelled token or a notification
    // does not find half the tree marked as destroyed.
    for (auto& o : tree) {
        for (auto& c : ComponentAccess::Components(*o)) ObjectLifetime::MarkDestroyed(*c);
        ObjectLifetime::MarkDestroyed(*o);
    }
    for (auto& o : tree) Hierarchy::ClearLinks(*o);
}

void DestroyComponent(Component& component) {
    // Erasing the component from its owner's list below may drop the last other reference to it.
    auto keep = StrongRef(&component);
    ComponentAccess::Disable(component);
    ComponentAccess::CallOnDestroy(component);
    ComponentAccess::CancelDestroyToken(component);
    ObjectLifetime::NotifyDestroyed(component);
    ObjectLifetime::MarkDestroyed(component);
    if (GameObject* owner = ComponentAccess::Owner(component)) {
        auto& list = ComponentAccess::Components(*owner);
        std::erase_if(list, [&component](const auto& c) { return c.get() == &component; });
    }
}

}  // namespace

void Destroy(Object& object) {
    // The scheduled flag makes repeated calls harmless: the object is queued once.
    if (object.IsDestroyed() || ObjectLifetime::Scheduled(object) || ObjectLifetime::Destroying(object))
        return;
    RefuseTransform(object);
    GameObject* owner = OwningObject(object);
    Scene* scene = owner ? Hierarchy::SceneOf(*owner) : nullptr;
    if (!scene) {
        DestroyImmediate(object);
        return;
    }
    ObjectLifetime::SetScheduled(object);
    scene->Registry().Runner().ScheduleDestroy(StrongRef(&object));
}

void DestroyImmediate(Object& object) {
    // A scheduled object is still accepted, because the runner's deferred step ends here too. If
    // it is destroyed directly before that step, the runner finds it destroyed and skips it.
    if (object.IsDestroyed() || ObjectLifetime::Destroying(object)) return;
    RefuseTransform(object);
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        auto keep = StrongRef(gameObject);
        DestroyTree(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    } else {
        ObjectLifetime::NotifyDestroyed(object);
        ObjectLifetime::MarkDestroyed(object);
    }
}

}  // namespace Engine

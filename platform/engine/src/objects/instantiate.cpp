/*
 * Makes new object trees from a template's builder or by cloning an existing object. Both routes
 * assemble the tree in a staging scene and hand it to Place, which injects dependencies, moves it
 * to its destination and applies the requested pose. Cloning takes two steps: CloneTree copies
 * objects and components while recording each pair in a map, then the copied components redirect
 * their references through that map.
 */
#include "engine/objects/instantiate.h"

#include <typeinfo>

#include "access.h"
#include "engine/objects/rect_transform.h"

namespace Engine {

namespace {

constexpr const char* kCloneSuffix = "(Clone)";

// Moves what a build left in the staging scene to its place; only then does anything wake.
Ref<GameObject> Place(SceneRegistry& registry, Scene& staging, GameObject& root,
                      const InstantiateOptions& options) {
    root.SetName(root.Name() + kCloneSuffix);
    // Comes before any move, because moving is what wakes components and Awake may need what is
    // injected.
    ComponentAccess::InjectTree(root, options.inject);

    // Other roots the build made stay as roots of the scene being built around this call.
    for (auto& stray : staging.GetRootGameObjects())
        if (auto strong = stray.Lock(); strong && strong.get() != &root)
            Hierarchy::MoveToScene(*strong, registry.CreationScene());

    // The last argument turns off the parent-changed notice to the new objects; the parent is
    // still told that its children changed.
    if (options.parent)
        Hierarchy::SetParent(root.Transform(), options.parent, options.worldPositionStays, false);
    else
        Hierarchy::MoveToScene(root, registry.CreationScene());
    // Applied after the move, since changing the parent could alter a pose set earlier. Options
    // without a value leave the pose as the move left it.
    if (options.rotation) root.Transform().SetRotation(*options.rotation);
    if (options.position) root.Transform().SetPosition(*options.position);
    return Ref<GameObject>(root);
}

std::shared_ptr<GameObject> CloneTree(const GameObject& original, Transform* parent, Scene& staging,
                                      CloneMap& map, std::vector<Component*>& copies) {
    const bool rect = dynamic_cast<const RectTransform*>(&original.Transform()) != nullptr;
    auto copy = Hierarchy::MakeObject(original.Name(), staging, rect);
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    // Copies the object's own flag, not its derived activity: an original that is inactive only
    // because of its parent gives a copy that can be active elsewhere.
    copy->SetActive(original.ActiveSelf());
    Hierarchy::Attach(copy, parent, staging);
    Transform& transform = copy->Transform();
    Hierarchy::CopyPlacement(transform, original.Transform());
    map.Add(original, *copy);
    map.Add(original.Transform(), transform);

    const auto& components = original.Components();
    // Starts at 1 because entry 0 is the transform, which MakeObject created and CopyPlacement has
    // filled in.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& source = *components[i];
        if (source.IsDestroyed()) continue;
        std::shared_ptr<Component> cloned = source.Clone();
        const Component* clonedPtr = cloned.get();
        // Catches a class that inherits Clone from its base: the result would be a base object
        // without the derived part. A null result is refused as well.
        if (!clonedPtr || typeid(*clonedPtr) != typeid(source))
            throw System::NotSupportedException("The component of type '" + source.TypeName() +
                                                "' cannot be cloned: its Clone makes a different type.");
        map.Add(source, *cloned);
        // Recorded before the next statement moves the pointer away. The copy's component list
        // then keeps the component alive for the remapping.
        copies.push_back(cloned.get());
        ComponentAccess::AttachComponent(*copy, std::move(cloned));
    }
    for (auto& child : original.Transform().ChildObjects())
        CloneTree(*child, &transform, staging, map, copies);
    return copy;
}

}  // namespace

Ref<GameObject> Template::Build() const {
    if (!_builder) throw System::InvalidOperationException("The template '" + _address + "' has no builder.");
    return _builder();
}

Ref<GameObject> Instantiate(const Template& original, const InstantiateOptions& options) {
    SceneRegistry& registry = SceneRegistry::RequireCurrent();
    auto staging = registry.MakeStagingScene();
    Ref<GameObject> root;
    {
        // The scope ends before Place runs, so CreationScene there is the outer scene again. For
        // an Instantiate called inside another template's builder, that is the outer staging
        // scene.
        SceneRegistry::CreationScope scope(registry, *staging);
        root = original.Build();
    }
    auto strong = root.Lock();
    // Refuses a missing root, one made in a different scene and one that is a child of another
    // object, as Place expects a root of this staging scene.
    if (!strong || Hierarchy::SceneOf(*strong) != staging.get() || strong->Transform().Parent().IsAssigned())
        throw System::InvalidOperationException("The template '" + original.Address() +
                                                "' must return the root of the objects it built.");
    return Place(registry, *staging, *strong, options);
}

// A null parent makes the result a root of the current creation scene.
Ref<GameObject> Instantiate(const Template& original, Transform* parent, const ComponentHook& inject) {
    return Instantiate(original, InstantiateOptions{.parent = parent, .inject = inject});
}

Ref<GameObject> Instantiate(const Template& original, Transform& parent, const ComponentHook& inject) {
    return Instantiate(original, &parent, inject);
}

Ref<GameObject> Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                            Transform* parent) {
    return Instantiate(original,
                       InstantiateOptions{.parent = parent, .position = position, .rotation = rotation});
}

Ref<GameObject> Instantiate(const GameObject& original, const InstantiateOptions& options) {
    original.ThrowIfDestroyed();
    SceneRegistry& registry = SceneRegistry::RequireCurrent();
    auto staging = registry.MakeStagingScene();
    CloneMap map;
    std::vector<Component*> copies;
    auto root = CloneTree(original, nullptr, *staging, map, copies);
    // Waits until the whole tree is copied, because a component may refer to an object further
    // down. A parent's component pointing at its child is cloned before that child is in the map.
    for (Component* c : copies) c->RemapReferences(map);
    return Place(registry, *staging, *root, options);
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent, const ComponentHook& inject) {
    return Instantiate(original, InstantiateOptions{.parent = parent, .inject = inject});
}

}  // namespace Engine

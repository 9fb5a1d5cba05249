/*
 * Keeps one prefab instance per target transform, each in a numbered slot with its own load queue,
 * container and template materials. UpdateView queues a load for each slot whose reference
 * changed, waits for the queues, then gathers renderers and lets InitializeItem dress the
 * instances. LoadReference empties its slot before filling it again. Since a load can be overtaken
 * by an unload or by destruction, it checks its slot and _destroyed after its waits and gives back
 * what it no longer needs.
 */
#include "pet/view/customization/visualizers/prefabs_customization_visualizer.h"

#include "async/when_all.h"
#include "engine/log.h"
#include "engine/objects/transform.h"
#include "tween/await.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace Game::Mooble::View::Customization::Visualizers {

void PrefabsCustomizationVisualizer::Inject(Di::Container& container) {
    Construct(container.Resolve<Services::Assets::IAssetsService>(), container.shared_from_this());
}

void PrefabsCustomizationVisualizer::Construct(
    std::shared_ptr<Services::Assets::IAssetsService> assetsService,
    std::shared_ptr<Di::Container> diContainer) {
    _assetsService = std::move(assetsService);
    _diContainer = std::move(diContainer);
}

// Runs its setup once, with the load queues as the sign that it is done. The slot count is taken
// from TargetTransforms at that moment, so derived classes need to return the same number of
// targets and references from then on.
void PrefabsCustomizationVisualizer::EnsureSlots() {
    if (!_loadQueues.empty()) return;
    const std::size_t count = TargetTransforms().size();
    _appliedPrefabsReferences.assign(count, nullptr);
    _prefabsContainers.assign(count, nullptr);
    _templateMaterials.assign(count, {});
    instances.assign(count, Instance());
    for (std::size_t i = 0; i < count; ++i) _loadQueues.push_back(std::make_shared<AddressableLoadQueue>(0));
}

Async::Task<> PrefabsCustomizationVisualizer::UpdateView(bool) {
    // Holds the visualizer alive across the wait below.
    auto self = shared_from_this();
    EnsureSlots();
    const auto targets = TargetTransforms();
    const auto references = PrefabsReferences();
    for (int i = 0; i < SlotCount(); ++i) {
        const auto& reference = references[static_cast<std::size_t>(i)];
        // With {A, B} applied and {A, C} wanted, only slot 1 is queued.
        if (reference == _appliedPrefabsReferences[static_cast<std::size_t>(i)]) continue;
        // Noted before the load ends, so another update does not queue the same reference again.
        // LoadReference takes the note back on failure.
        _appliedPrefabsReferences[static_cast<std::size_t>(i)] = reference;
        EnqueueLoadReference(reference, targets[static_cast<std::size_t>(i)], i);
    }
    std::vector<Async::Task<>> idle;
    // All slots are looked at, not just those given work above, so loads from an earlier update
    // are waited for too.
    for (const auto& queue : _loadQueues)
        if (queue->TaskCompletionSource()) idle.push_back(queue->TaskCompletionSource()->Task());
    co_await Async::WhenAll(std::move(idle));
    InitializeVisualizer();
    // The loop walks a copy, so a slot changed while an item is being initialized does not disturb
    // it.
    for (const auto& instance : std::vector<Instance>(instances))
        if (instance) InitializeItem(instance);
}

void PrefabsCustomizationVisualizer::EnqueueLoadReference(Reference reference,
                                                          Engine::Ref<Engine::Transform> target, int index) {
    EnsureSlots();
    // The queued work captures this reference and locks it when it runs, so a waiting load does
    // not keep the visualizer alive.
    Engine::Ref<PrefabsCustomizationVisualizer> visualizer(this);
    _loadQueues[static_cast<std::size_t>(index)]->EnqueueLoadReference(
        [visualizer, reference, target, index]() -> Async::Task<> {
            // A visualiser destroyed meanwhile has released its slots already.
            auto alive = visualizer.Lock();
            if (!alive) return Async::CompletedTask();
            return alive->LoadReference(reference, target, index, true);
        });
}

Async::Task<> PrefabsCustomizationVisualizer::LoadReference(Reference reference,
                                                            Engine::Ref<Engine::Transform> target, int index,
                                                            bool animated) {
    auto self = shared_from_this();
    const auto slot = static_cast<std::size_t>(index);
    // The old part leaves before the new reference is even looked at, which is how a null
    // reference empties a slot.
    UnloadAssetContainer(index, animated);
    if (!reference || reference->AssetGUID().empty()) co_return;
    std::shared_ptr<TemplateContainer> container;
    try {
        container = co_await _assetsService->GetContainer<Engine::AssetReferenceGameObject, Engine::Template>(
            reference);
    } catch (...) {
        // The assets service has given up on the template: the slot stays empty, and the item is
        // forgotten so that applying it again tries afresh.
        Engine::Debug::LogError("The part object " + reference->ToString() +
                                " could not be loaded: " + Engine::Debug::Describe(std::current_exception()));
        if (_appliedPrefabsReferences[slot] == reference) _appliedPrefabsReferences[slot] = nullptr;
        co_return;
    }
    // OnDestroy has already gone through the slots by now, so a container stored here would not be
    // released.
    if (_destroyed) {
        _assetsService->ReleaseContainer(container);
        co_return;
    }
    // Stored before the instance is made: an unload during that wait clears or replaces it, and
    // the comparison below notices.
    _prefabsContainers[slot] = container;
    if (!target) co_return;
    Instance instance = co_await container->CreateInstance(target, _diContainer);
    if (!instance) co_return;
    if (_destroyed || _prefabsContainers[slot] != container) {
        // Unloaded while the instance was being made.
        container->ReleaseInstance(instance);
        co_return;
    }
    instances[slot] = instance;
    instance->SetLayerRecursively(target->GameObject().Layer());
    // Recorded while the instance still wears its template materials, because InitializeItem may
    // replace them. InitializeVisualizer reads them from here later.
    auto& materials = _templateMaterials[slot];
    materials.clear();
    for (const auto& renderer : instance->GetComponentsInChildren<Engine::Renderer>(true))
        materials.push_back(renderer->SharedMaterials());
    const auto ease = AppearEase();
    if (isAppearAnimated && animated && ease) {
        Engine::Ref<Engine::Transform> transform(instance->Transform());
        // Read before the scale is set to zero, as it is the animation's goal: a template at 1.2
        // grows from 0 to 1.2.
        const Engine::Vector3 scale = transform->LocalScale();
        transform->SetLocalScale(Engine::Vector3(0, 0, 0));
        Tween::DOScale(transform, scale, AppearDuration)->SetEase(*ease);
    }
}

void PrefabsCustomizationVisualizer::UnloadAssetContainer(int index, bool animated) {
    EnsureSlots();
    const auto slot = static_cast<std::size_t>(index);
    // Emptying the slot first marks it as unloaded, both for a load waiting on its instance and
    // for a second call, which then returns early.
    auto container = std::move(_prefabsContainers[slot]);
    _prefabsContainers[slot] = nullptr;
    if (!container) return;
    if (Instance instance = instances[slot]) {
        const auto ease = DisappearEase();
        if (animated && isAppearAnimated && ease) {
            Engine::Ref<Engine::Transform> transform(instance->Transform());
            // Stops a growing animation that would otherwise pull the scale back up.
            Tween::Kill(transform);
            Tween::DOScale(transform, 0.0f, DisappearDuration)
                ->SetEase(*ease)
                ->OnComplete([container, instance] { container->ReleaseInstance(instance); });
        } else {
            container->ReleaseInstance(instance);
        }
    }
    _assetsService->ReleaseContainer(container);
}

// Takes one renderer per instance, inactive children included, so parts that are hidden are still
// dressed.
std::vector<Engine::Ref<Engine::Renderer>> PrefabsCustomizationVisualizer::FirstRenderers() const {
    std::vector<Engine::Ref<Engine::Renderer>> found;
    for (const auto& instance : instances)
        if (instance)
            if (auto renderer = instance->GetComponentInChildren<Engine::Renderer>(true))
                found.push_back(renderer);
    return found;
}

// Rebuilds both lists on each update, since slots may hold other instances by then. The initial
// materials come from the recorded templates and not from the renderers, which may already wear a
// palette copy.
void PrefabsCustomizationVisualizer::InitializeVisualizer() {
    renderers = FirstRenderers();
    initialMaterials.clear();
    for (int i = 0; i < SlotCount(); ++i) {
        if (!HoldsContainer(i)) continue;
        const auto& materials = TemplateMaterials(i);
        if (!materials.empty() && !materials.front().empty())
            initialMaterials.push_back(materials.front().front());
    }
}

void PrefabsCustomizationVisualizer::InitializeItem(Instance) {}

// The instance only decides whether anything happens; the work covers all gathered renderers. They
// share one copy, so later changes leave the palette material alone. A null material puts the
// initial ones back.
void PrefabsCustomizationVisualizer::ApplyMaterial(Instance instance,
                                                   std::shared_ptr<Engine::Material> material) {
    if (!instance) return;
    const auto copy = material ? std::make_shared<Engine::Material>(*material) : nullptr;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        // A renderer still shrinking out has no template material left to go back to.
        if (copy)
            renderers[i]->SetSharedMaterial(copy);
        else if (i < initialMaterials.size())
            renderers[i]->SetSharedMaterial(initialMaterials[i]);
    }
}

// Each renderer gets its own copy, so the colour does not spread to the template or to others
// sharing the material. Without a colour the copy is still made.
void PrefabsCustomizationVisualizer::ApplyColor(Instance instance, std::optional<Engine::Color> colour) {
    if (!instance) return;
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        const auto current = renderer->SharedMaterial();
        if (!current) continue;
        auto own = std::make_shared<Engine::Material>(*current);
        if (colour) own->SetColor(*colour);
        renderer->SetSharedMaterial(std::move(own));
    }
}

void PrefabsCustomizationVisualizer::Show() {
    for (const auto& instance : instances)
        if (instance) instance->SetActive(true);
}

void PrefabsCustomizationVisualizer::Hide() {
    for (const auto& instance : instances)
        if (instance) instance->SetActive(false);
}

// Works on the target transforms, while Show and Hide switch the instances beneath them. The two
// are independent: a part is seen only if both its target and its instance are active.
void PrefabsCustomizationVisualizer::ShowObjects(bool animated, float duration) {
    for (const auto& target : TargetTransforms())
        ChangeObjectsVisibility(target, true, animated, duration).Forget();
}

void PrefabsCustomizationVisualizer::HideObjects(bool animated, float duration) {
    for (const auto& target : TargetTransforms())
        ChangeObjectsVisibility(target, false, animated, duration).Forget();
}

Async::Task<> PrefabsCustomizationVisualizer::ChangeObjectsVisibility(Engine::Ref<Engine::Transform> target,
                                                                      bool visible, bool animated,
                                                                      float duration) {
    if (!target) co_return;
    Tween::Kill(target);
    // Activated before the animation and deactivated after it, so that both directions can be
    // seen.
    if (visible) target->GameObject().SetActive(true);
    if (animated) {
        auto tween = Tween::DOScale(target, visible ? 1.0f : 0.0f, duration)
                         ->From(Engine::Vector3::One() * (visible ? 0.0f : 1.0f))
                         ->SetEase(visible ? Tween::Ease::OutBack : Tween::Ease::InBack);
        co_await Tween::AwaitCompletion(tween);
    }
    // Checked again, since the target may have been destroyed during the animation.
    if (!visible && target) target->GameObject().SetActive(false);
}

void PrefabsCustomizationVisualizer::Release(std::shared_ptr<MaterialContainer>& container) {
    if (!container) return;
    _assetsService->ReleaseContainer(container);
    container = nullptr;
}

// Returns true only when a newly loaded material is now held, and false when the reference is
// unchanged or the visualizer was destroyed meanwhile. The held pointer is used again after the
// wait, so it has to outlive the load, as a member of this visualizer does.
Async::Task<bool> PrefabsCustomizationVisualizer::HoldMaterial(
    std::shared_ptr<MaterialContainer>& held, std::shared_ptr<Engine::AssetReferenceMaterial> reference) {
    auto self = shared_from_this();
    if (held && held->Reference() == reference) co_return false;
    Release(held);
    auto container =
        co_await _assetsService->GetContainer<Engine::AssetReferenceMaterial, Engine::Material>(reference);
    // Two loads that overlapped must not leave the earlier container held for good.
    Release(held);
    held = std::move(container);
    if (!_destroyed) co_return true;
    Release(held);
    co_return false;
}

void PrefabsCustomizationVisualizer::OnDestroy() {
    // Set before the slots are emptied, so a load that finishes later releases its container
    // instead of storing it.
    _destroyed = true;
    // Without animation, so the instances are released at once.
    for (int i = 0; i < SlotCount(); ++i) UnloadAssetContainer(i, false);
}

}  // namespace Game::Mooble::View::Customization::Visualizers

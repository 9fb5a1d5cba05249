/*
 * Shows the profile's pair of brow prefabs, or the built-in brow renderers when it has no brows.
 * UpdateView switches the built-in pair and leaves the prefabs to the base class, while
 * InitializeItem queues the material work for an instance. That work runs one job at a time
 * through _materialWork, because the jobs share browsBodyMaterialContainer.
 */
#include "pet/view/customization/visualizers/concrete/brows_prefabs_visualizer.h"

#include "engine/log.h"
#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

using Game::Customization::CustomizationProfile;

void BrowsPrefabsVisualizer::SetTargets(Engine::Ref<Engine::Transform> left,
                                        Engine::Ref<Engine::Transform> right) {
    _leftBrowTargetTransform = std::move(left);
    _rightBrowTargetTransform = std::move(right);
}

void BrowsPrefabsVisualizer::SetBuiltInRenderers(Engine::Ref<Engine::Renderer> left,
                                                 Engine::Ref<Engine::Renderer> right) {
    _leftBrowRenderer = std::move(left);
    _rightBrowRenderer = std::move(right);
}

std::vector<Engine::Ref<Engine::Transform>> BrowsPrefabsVisualizer::TargetTransforms() {
    return {_leftBrowTargetTransform, _rightBrowTargetTransform};
}

std::vector<PrefabsCustomizationVisualizer::Reference> BrowsPrefabsVisualizer::PrefabsReferences() {
    const auto& brows = Profile().brows;
    // Two nulls, not an empty list, keep one reference for each target, left first as in
    // TargetTransforms.
    if (!brows) return {nullptr, nullptr};
    return {brows->LeftBrowReference(), brows->RightBrowReference()};
}

Async::Task<> BrowsPrefabsVisualizer::ApplyProfile(CustomizationProfile profile, bool animate) {
    auto self = shared_from_this();
    // The comparison must come before the base call, which replaces the stored profile with the
    // new one.
    if (Profile().brows != profile.brows) Release(browsBodyMaterialContainer);
    co_await AssetReferenceCustomizationVisualizer::ApplyProfile(std::move(profile), animate);
}

Async::Task<> BrowsPrefabsVisualizer::UpdateView(bool animate) {
    auto self = shared_from_this();
    const bool builtIn = !Profile().brows;
    for (const auto& renderer : {_leftBrowRenderer, _rightBrowRenderer})
        if (renderer) renderer->SetEnabled(builtIn);
    co_await PrefabsCustomizationVisualizer::UpdateView(animate);
}

void BrowsPrefabsVisualizer::InitializeItem(Instance instance) {
    // The new job takes the previous one as its predecessor and becomes the tail of the chain; the
    // caller does not wait for it.
    _materialWork = InitializeItemAfter(_materialWork, std::move(instance));
    _materialWork.Forget();
}

Async::Task<> BrowsPrefabsVisualizer::InitializeItemAfter(Async::Task<> previous, Instance instance) {
    auto self = shared_from_this();
    try {
        co_await previous;
    } catch (...) {
        // Reported by that work itself.
    }
    co_await PutBodyMaterial(std::move(instance));
}

Async::Task<> BrowsPrefabsVisualizer::PutBodyMaterial(Instance instance) {
    const auto item = Profile()[type];
    // An item that can be neither drawn on nor coloured keeps the materials of its prefab.
    if (!item || !(item->Drawable() || item->Colorable())) co_return;
    // Both pointers are used with no co_await in between, since the profile may be replaced during
    // a wait.
    const auto* entry = Entry(Profile().Materials, item->Id());
    const auto* colour = Entry(Profile().Colors, item->Id());
    if (!entry && !colour) {
        if (const auto& body = Profile().body) {
            // A false result ends the job before the instance is touched.
            if (!co_await HoldMaterial(browsBodyMaterialContainer, body->BrowsMaterial())) co_return;
            ApplyMaterial(instance,
                          browsBodyMaterialContainer ? browsBodyMaterialContainer->Asset() : nullptr);
            co_return;
        }
    } else {
        // The item has a look of its own, so the body's brow material is no longer needed.
        Release(browsBodyMaterialContainer);
    }
    ApplyMaterial(instance, entry ? entry->second : nullptr);
    // The colour goes on last, so that it lands on the material just applied.
    if (colour) ApplyColor(instance, *colour);
}

void BrowsPrefabsVisualizer::OnDestroy() {
    PrefabsCustomizationVisualizer::OnDestroy();
    Release(browsBodyMaterialContainer);
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete

/*
 * Shows the profile's nose prefab and, for a nose that asks for it, dresses it in the body's nose
 * material. ApplyProfile obtains that material before the base class gets the profile, so
 * InitializeItem finds it already held. UpdateView keeps the targets inactive while the base class
 * works.
 */
#include "pet/view/customization/visualizers/concrete/nose_prefab_visualizer.h"

#include "engine/objects/transform.h"
#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

using Game::Customization::CustomizationProfile;

PrefabsCustomizationVisualizer::Reference NosePrefabVisualizer::PrefabReference() const {
    const auto& nose = Profile().nose;
    return nose ? nose->PrefabReference() : nullptr;
}

Async::Task<> NosePrefabVisualizer::ApplyProfile(CustomizationProfile profile, bool animate) {
    auto self = shared_from_this();
    // Compared while Profile() is still the old one; a different nose must not inherit the held
    // material.
    if (Profile().nose != profile.nose) Release(noseBodyMaterialContainer);
    const auto nose = profile.nose;
    if (nose && nose->AdjustBodyMaterial()) {
        if (const auto body = profile.body) {
            // A false result stops here, before the new profile reaches the base class.
            if (!co_await HoldMaterial(noseBodyMaterialContainer, body->NoseMaterial())) co_return;
        } else {
            // Without a body there is no nose material to wear: the nose shows in its own.
            Release(noseBodyMaterialContainer);
        }
    }
    co_await PrefabCustomizationVisualizer::ApplyProfile(std::move(profile), animate);
}

Async::Task<> NosePrefabVisualizer::UpdateView(bool animate) {
    auto self = shared_from_this();
    // The targets stay inactive across the wait, so a half-prepared nose is not seen.
    HideContainers();
    co_await PrefabCustomizationVisualizer::UpdateView(animate);
    ShowContainers();
}

void NosePrefabVisualizer::InitializeItem(Instance instance) {
    if (noseBodyMaterialContainer) ApplyMaterial(instance, noseBodyMaterialContainer->Asset());
}

void NosePrefabVisualizer::ApplyMaterial(Instance instance, std::shared_ptr<Engine::Material> material) {
    if (!instance) return;
    const auto copy = material ? std::make_shared<Engine::Material>(*material) : nullptr;
    const auto& nose = Profile().nose;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        // One copy serves all the renderers. With no material given, each gets back its initial
        // one by position.
        const auto put = copy ? copy : (i < initialMaterials.size() ? initialMaterials[i] : nullptr);
        if (!put) continue;
        // Without a nose there is no slot index to go by, so the renderer's material is set as a
        // whole.
        if (!nose) {
            renderers[i]->SetSharedMaterial(put);
            continue;
        }
        auto materials = renderers[i]->SharedMaterials();
        const auto index = static_cast<std::size_t>(nose->AdjustableMaterialIndex());
        // A renderer with too few slots is left as it is; a negative index turns huge in the cast
        // and is skipped likewise.
        if (index >= materials.size()) continue;
        materials[index] = put;
        renderers[i]->SetSharedMaterials(std::move(materials));
    }
}

void NosePrefabVisualizer::HideContainers() {
    for (const auto& target : TargetTransforms())
        if (target) target->GameObject().SetActive(false);
}

void NosePrefabVisualizer::ShowContainers() {
    for (const auto& target : TargetTransforms())
        if (target) target->GameObject().SetActive(true);
}

void NosePrefabVisualizer::OnDestroy() {
    PrefabCustomizationVisualizer::OnDestroy();
    // The material is let go after the base class has done its own teardown.
    Release(noseBodyMaterialContainer);
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete

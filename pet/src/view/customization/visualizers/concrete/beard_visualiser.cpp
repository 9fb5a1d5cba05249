/*
 * Shows the beard of the current profile and changes just one material slot on its renderers, the
 * one at MaterialIndex. InitializeVisualizer gathers the renderers and the template's materials
 * for that slot; ApplyMaterial puts in a copy of the given material, or the initial one when given
 * none, and ApplyColor tints what is there.
 */
#include "pet/view/customization/visualizers/concrete/beard_visualiser.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

PrefabsCustomizationVisualizer::Reference BeardVisualiser::PrefabReference() const {
    const auto& beard = Profile().beard;
    return beard ? beard->AssetReference() : nullptr;
}

int BeardVisualiser::MaterialIndex() const {
    const auto& beard = Profile().beard;
    return beard ? beard->ColorableMaterialIndex : 0;
}

void BeardVisualiser::InitializeVisualizer() {
    renderers = FirstRenderers();
    initialMaterials.clear();
    const auto index = static_cast<std::size_t>(MaterialIndex());
    for (int i = 0; i < SlotCount(); ++i) {
        if (!HoldsContainer(i)) continue;
        const auto& materials = TemplateMaterials(i);
        // A missing material still takes a place as null, so later entries do not shift:
        // ApplyMaterial reads this list by the renderer's position.
        initialMaterials.push_back(
            !materials.empty() && index < materials.front().size() ? materials.front()[index] : nullptr);
    }
}

void BeardVisualiser::ApplyMaterial(Instance instance, std::shared_ptr<Engine::Material> material) {
    if (!instance) return;
    const auto copy = material ? std::make_shared<Engine::Material>(*material) : nullptr;
    const auto index = static_cast<std::size_t>(MaterialIndex());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        auto materials = renderers[i]->SharedMaterials();
        const auto put = copy ? copy : (i < initialMaterials.size() ? initialMaterials[i] : nullptr);
        // The renderer keeps what it wears if the slot does not exist or there is nothing to put
        // in it. A negative index becomes a huge one in the cast and ends here too.
        if (index >= materials.size() || !put) continue;
        materials[index] = put;
        renderers[i]->SetSharedMaterials(std::move(materials));
    }
}

void BeardVisualiser::ApplyColor(Instance instance, std::optional<Engine::Color> colour) {
    if (!instance) return;
    const auto index = static_cast<std::size_t>(MaterialIndex());
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        // Every slot becomes this renderer's own copy, so the colour never reaches the template's
        // material, which every beard made from it shares.
        auto own = renderer->Materials();
        if (colour && index < own.size() && own[index]) own[index]->SetColor(*colour);
    }
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete

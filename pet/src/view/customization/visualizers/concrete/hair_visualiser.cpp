/*
 * Shows the hair of the current profile, which may have several renderers. InitializeVisualizer
 * rebuilds two lists from empty: the renderers of the instances, inactive ones included, and the
 * first material of each template renderer.
 */
#include "pet/view/customization/visualizers/concrete/hair_visualiser.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

PrefabsCustomizationVisualizer::Reference HairVisualiser::PrefabReference() const {
    const auto& hair = Profile().hair;
    return hair ? hair->AssetReference() : nullptr;
}

void HairVisualiser::InitializeVisualizer() {
    renderers.clear();
    for (const auto& instance : instances)
        if (instance)
            for (auto& renderer : instance->GetComponentsInChildren<Engine::Renderer>(true))
                renderers.push_back(std::move(renderer));
    initialMaterials.clear();
    for (int i = 0; i < SlotCount(); ++i) {
        if (!HoldsContainer(i)) continue;
        // A renderer without materials adds null instead of being skipped, which keeps later
        // entries in place.
        for (const auto& materials : TemplateMaterials(i))
            initialMaterials.push_back(materials.empty() ? nullptr : materials.front());
    }
}

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete

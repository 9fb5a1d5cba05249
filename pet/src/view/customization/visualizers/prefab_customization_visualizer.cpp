/*
 * Narrows the prefabs visualizer to a single slot with one target and one reference, and dresses
 * the loaded instance in the profile's material and colour for the item.
 */
#include "pet/view/customization/visualizers/prefab_customization_visualizer.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::View::Customization::Visualizers {

std::vector<Engine::Ref<Engine::Transform>> PrefabCustomizationVisualizer::TargetTransforms() {
    return {_targetTransform};
}

std::vector<PrefabsCustomizationVisualizer::Reference> PrefabCustomizationVisualizer::PrefabsReferences() {
    return {PrefabReference()};
}

void PrefabCustomizationVisualizer::InitializeItem(Instance instance) {
    const auto item = Profile()[type];
    const std::string id = item ? item->Id() : std::string();
    const auto* material = Entry(Profile().Materials, id);
    // The material goes first, because ApplyColor recolours a copy of whatever the renderer then
    // holds. A null material brings the template's back.
    ApplyMaterial(instance, material ? material->second : nullptr);
    if (const auto* colour = Entry(Profile().Colors, id)) ApplyColor(instance, *colour);
}

}  // namespace Game::Mooble::View::Customization::Visualizers
